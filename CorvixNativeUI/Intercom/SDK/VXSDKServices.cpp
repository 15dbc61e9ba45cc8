/*
 * Builds the holder of the seven plug-in services and keeps one such holder for the process.
 * Native code goes through make and the runtime through the long init selector; both end in
 * initWithServices, which stops the program on a null service. A finished holder goes to
 * setShared, which fills the empty slot, and from then on shared returns it.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKServices.h"

#include <fmt/format.h>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Set once and kept for the rest of the process; no lock, as it is set before any reader exists.
objc::Ref<VXSDKServices>& slot() {
  // A function-local static is built on first use, so the slot exists even when a static
  // initializer in another file asks for it early.
  static objc::Ref<VXSDKServices> services;
  return services;
}

// Hands the service back unchanged, so check and assignment fit in one expression. The name only
// serves the message, as in "VXSDKServices: the encryptionService is missing".
template <class T>
objc::Ref<T> required(objc::Ref<T> service, const char* name) {
  if (!service) ns::fatal(fmt::format("VXSDKServices: the {} is missing", name));
  return service;
}

}  // namespace

// The selector's labels stand in the parameter order of initWithServices, as arguments are matched
// by position. Plain init is registered as unavailable, so the runtime can't hand out a holder
// without services.
VX_CLASS(VXSDKServices,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithConnectionService:dashboardService:propertiesService:settingsService:encryptionService:"
               "ansiFileService:credentialService:",
               &VXSDKServices::initWithServices},
              {"connectionService", &VXSDKServices::connectionService},
              {"dashboardService", &VXSDKServices::dashboardService},
              {"propertiesService", &VXSDKServices::propertiesService},
              {"settingsService", &VXSDKServices::settingsService},
              {"encryptionService", &VXSDKServices::encryptionService},
              {"ansiFileService", &VXSDKServices::ansiFileService},
              {"credentialService", &VXSDKServices::credentialService},
          },
         .classMethods = {{"shared", &VXSDKServices::shared}, {"setShared:", &VXSDKServices::setShared}});

objc::Ref<VXSDKServices> VXSDKServices::make(objc::Ref<VXSDKConnectionService> connectionService,
                                             objc::Ref<VXSDKDashboardService> dashboardService,
                                             objc::Ref<VXSDKPropertiesService> propertiesService,
                                             objc::Ref<VXSDKSettingsService> settingsService,
                                             objc::Ref<VXSDKEncryptionService> encryptionService,
                                             objc::Ref<VXSDKANSIFileService> ansiFileService,
                                             objc::Ref<VXSDKCredentialService> credentialService) {
  // The new object has no services until initWithServices returns, so it is not handed out before
  // that.
  auto services = std::make_shared<VXSDKServices>();
  services->initWithServices(std::move(connectionService), std::move(dashboardService), std::move(propertiesService),
                             std::move(settingsService), std::move(encryptionService), std::move(ansiFileService),
                             std::move(credentialService));
  return services;
}

void VXSDKServices::initWithServices(objc::Ref<VXSDKConnectionService> connectionService,
                                     objc::Ref<VXSDKDashboardService> dashboardService,
                                     objc::Ref<VXSDKPropertiesService> propertiesService,
                                     objc::Ref<VXSDKSettingsService> settingsService,
                                     objc::Ref<VXSDKEncryptionService> encryptionService,
                                     objc::Ref<VXSDKANSIFileService> ansiFileService,
                                     objc::Ref<VXSDKCredentialService> credentialService) {
  // The checks run in parameter order: when several services are missing, the message names the
  // first of them.
  connectionService_ = required(std::move(connectionService), "connectionService");
  dashboardService_ = required(std::move(dashboardService), "dashboardService");
  propertiesService_ = required(std::move(propertiesService), "propertiesService");
  settingsService_ = required(std::move(settingsService), "settingsService");
  encryptionService_ = required(std::move(encryptionService), "encryptionService");
  ansiFileService_ = required(std::move(ansiFileService), "ansiFileService");
  credentialService_ = required(std::move(credentialService), "credentialService");
}

// Returns a reference to the slot itself. It stays good because setShared never replaces or clears
// a filled slot.
const objc::Ref<VXSDKServices>& VXSDKServices::shared() {
  const objc::Ref<VXSDKServices>& services = slot();
  if (!services) ns::fatal("VXSDKServices.shared was accessed before it was configured");
  return services;
}

void VXSDKServices::setShared(objc::Ref<VXSDKServices> services) {
  objc::Ref<VXSDKServices>& current = slot();
  // The slot is tested before the argument, so a second call reports the repeated setup even when
  // it passes nil. Identity is not compared: installing the same holder again stops too.
  if (current) ns::fatal("VXSDKServices.shared may only be initialized once");
  if (!services) ns::fatal("VXSDKServices.shared cannot be set to nil");
  current = std::move(services);
}
