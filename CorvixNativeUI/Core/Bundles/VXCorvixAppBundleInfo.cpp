/*
 * Reads facts about an application from its bundle and replaces what is missing with a fallback,
 * so that callers need not handle absent values. Text falls back to a stored string, URLs to the
 * product home page and versions to version 0. The constructor and the runtime's initializer share
 * initWithBundle(), which must run before the accessors because it sets the fallbacks and hands
 * the bundle to the base class. The accessors then query that bundle on each call.
 */
#include "CorvixNativeUI/Core/Bundles/VXCorvixAppBundleInfo.h"

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Info = VXCorvixAppBundleInfo;

constexpr const char* productHomePage = "https://www.hollowvine.com/corvix/";

}  // namespace

OBJC_CLASS(VXCorvixAppBundleInfo, "VXCorvixAppBundleInfo",
         .alloc = objc::allocate<Info>,
         .superclass = "VXBundleInfo",
         .instanceMethods = {
              {"initWithBundle:", &Info::initWithBundle},
              {"version", &Info::version},
              {"shortVersion", &Info::shortVersion},
              {"isBetaVersion", &Info::isBetaVersion},
              {"userApplicationSupportDirectoryPath", &Info::userApplicationSupportDirectoryPath},
              {"systemApplicationSupportDirectoryPath", &Info::systemApplicationSupportDirectoryPath},
              {"releaseNotesFileURL", &Info::releaseNotesFileURL},
              {"appWebsiteURL", &Info::appWebsiteURL},
              {"customerPortalURL", &Info::customerPortalURL},
              {"featuresAllPluginsWebsiteURL", &Info::featuresAllPluginsWebsiteURL},
              {"supportWebsiteURL", &Info::supportWebsiteURL},
              {"supportEmailAddress", &Info::supportEmailAddress},
              {"corvanePasswordsWebsiteURL", &Info::corvanePasswordsWebsiteURL},
              {"corvaneServerWebsiteURL", &Info::corvaneServerWebsiteURL},
              {"startPageUpdateURL", &Info::startPageUpdateURL},
              {"startPageURL", &Info::startPageURL},
              {"privacyPolicyURL", &Info::privacyPolicyURL},
              {"touchIDKBURL", &Info::touchIDKBURL},
              {"teamSharingKBURL", &Info::teamSharingKBURL},
              {"corvaneJSONKBURL", &Info::corvaneJSONKBURL},
              {"xQuartzURL", &Info::xQuartzURL},
              {"stableUpdatesURL", &Info::stableUpdatesURL},
              {"betaUpdatesURL", &Info::betaUpdatesURL},
              {"stablePluginUpdatesURL", &Info::stablePluginUpdatesURL},
              {"betaPluginUpdatesURL", &Info::betaPluginUpdatesURL},
              {"crashReportURL", &Info::crashReportURL},
          },
         .classMethods = {{"shared", &Info::shared}});

// Delegates to the method behind the initWithBundle: message, so objects made from C++ and those
// allocated by the runtime are set up alike.
VXCorvixAppBundleInfo::VXCorvixAppBundleInfo(objc::Ref<ns::Bundle> bundle) { initWithBundle(std::move(bundle)); }

const objc::Ref<VXCorvixAppBundleInfo>& VXCorvixAppBundleInfo::shared() {
  static const objc::Ref<VXCorvixAppBundleInfo> info = make(ns::Bundle::main());
  return info;
}

void VXCorvixAppBundleInfo::initWithBundle(objc::Ref<ns::Bundle> bundle) {
  // The fallbacks are set here and not in the constructor, since an object allocated by the
  // runtime gets its bundle only through this method.
  fallbackURLIfNil_ = ns::URL::withString(productHomePage);
  fallbackStringIfNil_.clear();
  VXBundleInfo::initWithBundle(std::move(bundle));
}

objc::Ref<VXSemanticVersion> VXCorvixAppBundleInfo::versionOf(const std::optional<std::string>& text) const {
  // The view points into the temporary string returned by value_or(), which lives until the end of
  // this statement. Storing the view in a variable first would leave it dangling.
  auto version = VXSemanticVersion::make(std::string_view(text.value_or(fallbackStringIfNil_)));
  // A null parse result becomes version 0, so callers such as isBetaVersion() can dereference the
  // result without a check.
  return version ? version : VXSemanticVersion::make(0);
}

objc::Ref<VXSemanticVersion> VXCorvixAppBundleInfo::version() const { return versionOf(vx_bundleVersion(*bundle())); }

objc::Ref<VXSemanticVersion> VXCorvixAppBundleInfo::shortVersion() const {
  return versionOf(vx_bundleShortVersion(*bundle()));
}

bool VXCorvixAppBundleInfo::isBetaVersion() const {
  const std::int64_t revision = version()->revision();
  // Revisions 0 and 1000 both count as release versions; another value, such as 12, means beta.
  // The number comes from version(), not from shortVersion().
  return revision != 0 && revision != 1000;
}

std::string VXCorvixAppBundleInfo::userApplicationSupportDirectoryPath() const {
  return VXFileManagerSystemDirectories::shared()->userApplicationSupportPathForApplicationNamed(
      vx_bundleName(*bundle()).value_or(fallbackStringIfNil_));
}

std::string VXCorvixAppBundleInfo::systemApplicationSupportDirectoryPath() const {
  return VXFileManagerSystemDirectories::shared()->systemApplicationSupportPathForApplicationNamed(
      vx_bundleName(*bundle()).value_or(fallbackStringIfNil_));
}

objc::Ref<ns::URL> VXCorvixAppBundleInfo::releaseNotesFileURL() const {
  auto url = bundle()->urlForResource("ReleaseNotes", "txt");
  // Without a ReleaseNotes.txt in the bundle this is the home page, a web address, so callers must
  // not assume a file URL.
  return url ? url : fallbackURLIfNil_;
}

std::string VXCorvixAppBundleInfo::supportEmailAddress() const {
  return vx_stringForInfoDictionaryKey(*bundle(), "SupportEmail").value_or(fallbackStringIfNil_);
}

objc::Ref<ns::URL> VXCorvixAppBundleInfo::urlForKey(std::string_view key) const {
  // A missing key is replaced by the fallback string before parsing, and text that gives no URL is
  // caught afterwards by the null check, so both cases go through the same two lines.
  auto url = ns::URL::withString(vx_stringForInfoDictionaryKey(*bundle(), key).value_or(fallbackStringIfNil_));
  return url ? url : fallbackURLIfNil_;
}
