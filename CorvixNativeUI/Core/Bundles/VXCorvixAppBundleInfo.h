#pragma once

#include <string>

#include "CorvixNativeUI/Core/Bundles/VXBundleInfo.h"
#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"
#include "Platform/Foundation/URL.h"

// The application's own bundle information: versions, support folders, the release notes and the
// web addresses configured in the bundle. No getter answers nothing: a missing or unusable value
// gives the fallback (major version 0, the empty text, or the product's home page).
class VXCorvixAppBundleInfo final : public VXBundleInfo {
 public:
  VXCorvixAppBundleInfo() = default;
  explicit VXCorvixAppBundleInfo(objc::Ref<ns::Bundle> bundle);
  static objc::Ref<VXCorvixAppBundleInfo> make(objc::Ref<ns::Bundle> bundle) {
    return std::make_shared<VXCorvixAppBundleInfo>(std::move(bundle));
  }
  // Over the application's main bundle; made once.
  static const objc::Ref<VXCorvixAppBundleInfo>& shared();

  OBJC_OBJECT

  objc::Ref<VXSemanticVersion> version() const;
  objc::Ref<VXSemanticVersion> shortVersion() const;
  // Every revision but 0 and 1000 marks a beta, an absent one included.
  bool isBetaVersion() const;
  std::string userApplicationSupportDirectoryPath() const;
  std::string systemApplicationSupportDirectoryPath() const;
  objc::Ref<ns::URL> releaseNotesFileURL() const;
  objc::Ref<ns::URL> appWebsiteURL() const { return urlForKey("AppURL"); }
  objc::Ref<ns::URL> customerPortalURL() const { return urlForKey("CustomerPortalURL"); }
  objc::Ref<ns::URL> featuresAllPluginsWebsiteURL() const { return urlForKey("FeaturesAllPluginsWebsiteURL"); }
  objc::Ref<ns::URL> supportWebsiteURL() const { return urlForKey("SupportURL"); }
  std::string supportEmailAddress() const;
  objc::Ref<ns::URL> corvanePasswordsWebsiteURL() const { return urlForKey("CorvanePasswordsURL"); }
  objc::Ref<ns::URL> corvaneServerWebsiteURL() const { return urlForKey("CorvaneServerURL"); }
  objc::Ref<ns::URL> startPageUpdateURL() const { return urlForKey("StartPageUpdateURL"); }
  objc::Ref<ns::URL> startPageURL() const { return urlForKey("StartPageURL"); }
  objc::Ref<ns::URL> privacyPolicyURL() const { return urlForKey("PrivacyPolicyURL"); }
  objc::Ref<ns::URL> touchIDKBURL() const { return urlForKey("TouchIDKBURL"); }
  objc::Ref<ns::URL> teamSharingKBURL() const { return urlForKey("TeamSharingKBURL"); }
  objc::Ref<ns::URL> corvaneJSONKBURL() const { return urlForKey("CorvaneJSONKBURL"); }
  objc::Ref<ns::URL> xQuartzURL() const { return urlForKey("XQuartzURL"); }
  objc::Ref<ns::URL> stableUpdatesURL() const { return urlForKey("UpdateURLStable"); }
  objc::Ref<ns::URL> betaUpdatesURL() const { return urlForKey("UpdateURLBeta"); }
  objc::Ref<ns::URL> stablePluginUpdatesURL() const { return urlForKey("PluginsRootURLStable"); }
  objc::Ref<ns::URL> betaPluginUpdatesURL() const { return urlForKey("PluginsRootURLBeta"); }
  objc::Ref<ns::URL> crashReportURL() const { return urlForKey("CrashReportURL"); }

  // The runtime's initWithBundle: on an allocated instance.
  void initWithBundle(objc::Ref<ns::Bundle> bundle);

 private:
  // The key's text as a URL (relative ones too), else the fallback address.
  objc::Ref<ns::URL> urlForKey(std::string_view key) const;
  objc::Ref<VXSemanticVersion> versionOf(const std::optional<std::string>& text) const;

  objc::Ref<ns::URL> fallbackURLIfNil_;
  std::string fallbackStringIfNil_;
};
