/*
 * Keeps four strings that describe the application, either given one by one or read from a bundle.
 * Both make functions and both registered initializers end in initWithValues, so the fields are
 * filled in one place. Reading a bundle copies its values at that moment, and the object does not
 * keep the bundle.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportAppInfo.h"

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Crashes/CrashReportArguments.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashReportAppInfo;

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {"initWithAppBundle:",
       [](Self& self, const objc::Value& bundle) {
         // The local reference keeps the bundle alive while make reads from it.
         const auto from = crashreport::requiredObject<ns::Bundle>(bundle, "-[VXCrashReportAppInfo initWithAppBundle:]");
         // The runtime has already created self, so the facts are read into a temporary object by
         // the same make that C++ callers use, then copied across. The rule for missing values
         // thus stays in that one function.
         const auto read = Self::make(*from);
         self.initWithValues(read->appName(), read->bundleIdentifier(), read->appVersion(), read->appVersionShort());
       }},
      {"initWithAppName:bundleIdentifier:appVersion:appVersionShort:",
       [](Self& self, const objc::Value& name, const objc::Value& identifier, const objc::Value& version,
          const objc::Value& shortVersion) {
         constexpr const char* selector = "-[VXCrashReportAppInfo initWithAppName:bundleIdentifier:appVersion:appVersionShort:]";
         // All four strings are required here, unlike the bundle route, where a missing value gets
         // a fallback.
         self.initWithValues(crashreport::requiredString(name, selector), crashreport::requiredString(identifier, selector),
                             crashreport::requiredString(version, selector),
                             crashreport::requiredString(shortVersion, selector));
       }},
      {"appName", &Self::appName},
      {"bundleIdentifier", &Self::bundleIdentifier},
      {"appVersion", &Self::appVersion},
      {"appVersionShort", &Self::appVersionShort},
  };
}

}  // namespace

VX_CLASS(VXCrashReportAppInfo, .instanceMethods = methods());

objc::Ref<Self> Self::make(std::string appName, std::string bundleIdentifier, std::string appVersion,
                           std::string appVersionShort) {
  auto info = std::make_shared<Self>();
  info->initWithValues(std::move(appName), std::move(bundleIdentifier), std::move(appVersion), std::move(appVersionShort));
  return info;
}

objc::Ref<Self> Self::make(const ns::Bundle& bundle) {
  // Each lookup may find nothing, and value_or puts the fallback in its place, so a bundle
  // lacking, say, a short version still gives a complete object and no error.
  return make(vx_bundleName(bundle).value_or(""), bundle.bundleIdentifier().value_or(""),
              vx_bundleVersion(bundle).value_or(""), vx_bundleShortVersion(bundle).value_or(""));
}

void Self::initWithValues(std::string appName, std::string bundleIdentifier, std::string appVersion,
                          std::string appVersionShort) {
  appName_ = std::move(appName);
  bundleIdentifier_ = std::move(bundleIdentifier);
  appVersion_ = std::move(appVersion);
  appVersionShort_ = std::move(appVersionShort);
}
