#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// The number at the start of a 1Password version text: its leading run of decimal digits, a run too
// long for 64 bits as the largest number. Nothing when the text does not start with a digit.
std::optional<std::uint64_t> leadingVersionNumber(std::string_view version);

// Finds the installed 1Password application and loads the frameworks inside its bundle. Its state
// is process-wide: whichever loader object is asked, the answers are the same.
//
// The loading operations follow the platform's error convention: `error` may be null (no place for
// an error); a failure replaces what it holds, a success leaves it as it is.
class OPKLoader final : public objc::Object {
 public:
  static const objc::Ref<OPKLoader>& sharedLoader();
  // True when the text holds no character outside the decimal digits (the empty text included).
  static bool doesContainDigitsOnly(std::string_view text);

  OBJC_OBJECT

  objc::Ref<ns::URL> validOnePasswordAppBundleURL() const;
  objc::Ref<ns::URL> onePasswordAppStoreAppBundleURL() const;
  objc::Ref<ns::URL> onePassword8AppBundleURL() const;
  objc::Ref<ns::URL> onePassword7AppBundleURL() const;
  objc::Ref<ns::URL> onePassword6AppBundleURL() const;
  objc::Ref<ns::URL> onePassword5AppBundleURL() const;
  objc::Ref<ns::URL> onePassword4AppBundleURL() const;
  // The bundle of that name in the local applications folder, whether or not it exists.
  objc::Ref<ns::URL> appBundleURLInApplicationsDirectory(std::string_view name) const;

  // The bundle's "CFBundleVersion" text; nothing when there is no bundle, no Info.plist or the value
  // is not text.
  std::optional<std::string> versionStringOfAppBundle(const objc::Ref<ns::URL>& url) const;
  bool shouldAttemptLoadingSwiftLibraries(const objc::Ref<ns::URL>& url) const;

  bool loadOnePasswordFrameworks(const objc::Ref<ns::URL>& appBundleURL, ns::ErrorRef* error) const;
  bool loadOnePasswordLibrary(std::string_view fileName, const objc::Ref<ns::URL>& frameworksURL,
                              ns::ErrorRef* error) const;
  bool loadOnePasswordFramework(std::string_view name, const objc::Ref<ns::URL>& frameworksURL,
                                ns::ErrorRef* error) const;
  bool loadOnePasswordFramework(std::string_view name, bool alsoTryWithDashMac, const objc::Ref<ns::URL>& frameworksURL,
                                ns::ErrorRef* error) const;

  bool allFrameworksLoaded() const;
  objc::Ref<ns::URL> loadedAppBundleURL() const;
  void setLoadedAppBundleURL(objc::Ref<ns::URL> url) const;
};
