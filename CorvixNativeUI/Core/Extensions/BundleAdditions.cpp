/*
 * Reads text entries from a bundle's information dictionary and finds the bundle this library was
 * loaded from. The named readers differ only in their key: they all go through
 * vx_stringForInfoDictionaryKey, which decides what counts as a text. The selectors on NSBundle
 * forward to the same functions, so both forms give the same answers.
 */
#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSBundle",
    .instanceMethods =
        {
            {"vx_stringForInfoDictionaryKey:",
             [](const ns::Bundle& self, const std::string& key) { return vx_stringForInfoDictionaryKey(self, key); }},
            {"vx_bundleName", [](const ns::Bundle& self) { return vx_bundleName(self); }},
            {"vx_bundleDisplayName", [](const ns::Bundle& self) { return vx_bundleDisplayName(self); }},
            {"vx_bundleVersion", [](const ns::Bundle& self) { return vx_bundleVersion(self); }},
            {"vx_bundleShortVersion", [](const ns::Bundle& self) { return vx_bundleShortVersion(self); }},
            {"vx_minimumSystemVersion", [](const ns::Bundle& self) { return vx_minimumSystemVersion(self); }},
            {"vx_humanReadableCopyright", [](const ns::Bundle& self) { return vx_humanReadableCopyright(self); }},
        },
}};

}  // namespace

const objc::Ref<ns::Bundle>& vx_frameworkBundle() {
  // The function's own address serves as a point inside the loaded library, so this must stay
  // compiled into the framework itself. The static is initialized once, even with concurrent first
  // calls, and a null result is kept as well; the returned reference stays valid until the
  // program's statics are destroyed.
  static const objc::Ref<ns::Bundle> bundle =
      ns::Bundle::containingAddress(reinterpret_cast<const void*>(&vx_frameworkBundle));
  return bundle;
}

std::optional<std::string> vx_stringForInfoDictionaryKey(const ns::Bundle& bundle, std::string_view key) {
  const objc::Value value = bundle.objectForInfoDictionaryKey(key);
  // Numbers, arrays and Booleans give no string pointer and are not converted. The text is copied
  // out because value is local.
  if (const std::string* text = value.string()) return *text;
  return std::nullopt;
}

std::optional<std::string> vx_bundleName(const ns::Bundle& bundle) {
  return vx_stringForInfoDictionaryKey(bundle, "CFBundleName");
}

std::optional<std::string> vx_bundleDisplayName(const ns::Bundle& bundle) {
  return vx_stringForInfoDictionaryKey(bundle, "CFBundleDisplayName");
}

std::optional<std::string> vx_bundleVersion(const ns::Bundle& bundle) {
  return vx_stringForInfoDictionaryKey(bundle, "CFBundleVersion");
}

std::optional<std::string> vx_bundleShortVersion(const ns::Bundle& bundle) {
  return vx_stringForInfoDictionaryKey(bundle, "CFBundleShortVersionString");
}

std::optional<std::string> vx_minimumSystemVersion(const ns::Bundle& bundle) {
  return vx_stringForInfoDictionaryKey(bundle, "LSMinimumSystemVersion");
}

std::optional<std::string> vx_humanReadableCopyright(const ns::Bundle& bundle) {
  return vx_stringForInfoDictionaryKey(bundle, "NSHumanReadableCopyright");
}
