/*
 * Gathers seven service interfaces in one object that the runtime can also see, and offers one
 * such object process-wide. An instance starts empty and is filled by initWithServices, which make
 * calls for native code; the getters then hand out what was stored. The holder has to be installed
 * with setShared before the first call of shared.
 */
#pragma once

#include "CorvixNativeUI/Intercom/SDK/VXSDKANSIFileService.h"
#include "CorvixNativeUI/Intercom/SDK/VXSDKConnectionService.h"
#include "CorvixNativeUI/Intercom/SDK/VXSDKCredentialService.h"
#include "CorvixNativeUI/Intercom/SDK/VXSDKDashboardService.h"
#include "CorvixNativeUI/Intercom/SDK/VXSDKEncryptionService.h"
#include "CorvixNativeUI/Intercom/SDK/VXSDKPropertiesService.h"
#include "CorvixNativeUI/Intercom/SDK/VXSDKSettingsService.h"
#include "Platform/ObjC/Object.h"

// The managed program's services for plug-ins, installed once as `shared` before any plug-in reads it.
class VXSDKServices final : public objc::Object {
 public:
  // Public because std::make_shared calls it from make. It leaves all seven services null, so
  // native callers should use make instead.
  VXSDKServices() = default;
  // Every service is required: a missing one stops the program.
  static objc::Ref<VXSDKServices> make(objc::Ref<VXSDKConnectionService> connectionService,
                                       objc::Ref<VXSDKDashboardService> dashboardService,
                                       objc::Ref<VXSDKPropertiesService> propertiesService,
                                       objc::Ref<VXSDKSettingsService> settingsService,
                                       objc::Ref<VXSDKEncryptionService> encryptionService,
                                       objc::Ref<VXSDKANSIFileService> ansiFileService,
                                       objc::Ref<VXSDKCredentialService> credentialService);

  OBJC_OBJECT

  // The runtime's initializer on an allocated instance.
  void initWithServices(objc::Ref<VXSDKConnectionService> connectionService,
                        objc::Ref<VXSDKDashboardService> dashboardService,
                        objc::Ref<VXSDKPropertiesService> propertiesService,
                        objc::Ref<VXSDKSettingsService> settingsService,
                        objc::Ref<VXSDKEncryptionService> encryptionService,
                        objc::Ref<VXSDKANSIFileService> ansiFileService,
                        objc::Ref<VXSDKCredentialService> credentialService);

  // The getters return references to the members: no reference count changes, but a result is
  // valid only while the holder lives. Once initWithServices has returned, none of them is null,
  // so callers need no test.
  const objc::Ref<VXSDKConnectionService>& connectionService() const { return connectionService_; }
  const objc::Ref<VXSDKDashboardService>& dashboardService() const { return dashboardService_; }
  const objc::Ref<VXSDKPropertiesService>& propertiesService() const { return propertiesService_; }
  const objc::Ref<VXSDKSettingsService>& settingsService() const { return settingsService_; }
  const objc::Ref<VXSDKEncryptionService>& encryptionService() const { return encryptionService_; }
  const objc::Ref<VXSDKANSIFileService>& ansiFileService() const { return ansiFileService_; }
  const objc::Ref<VXSDKCredentialService>& credentialService() const { return credentialService_; }

  // The process-wide holder. Reading it before it is set, or setting it a second time, stops the program.
  static const objc::Ref<VXSDKServices>& shared();
  // The slot takes over the reference and keeps the holder alive until the process exits. Nil is
  // refused as well, so a configured slot can't be emptied.
  static void setShared(objc::Ref<VXSDKServices> services);

 private:
  // Shared references, so each service lives at least as long as the holder. They are assigned in
  // initWithServices alone.
  objc::Ref<VXSDKConnectionService> connectionService_;
  objc::Ref<VXSDKDashboardService> dashboardService_;
  objc::Ref<VXSDKPropertiesService> propertiesService_;
  objc::Ref<VXSDKSettingsService> settingsService_;
  objc::Ref<VXSDKEncryptionService> encryptionService_;
  objc::Ref<VXSDKANSIFileService> ansiFileService_;
  objc::Ref<VXSDKCredentialService> credentialService_;
};
