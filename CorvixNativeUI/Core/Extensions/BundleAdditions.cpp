#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"

#include "Platform/Foundation/UnicodeText.h"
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
            {"vx_codeSignatureWithOptions:error:",
             [](const ns::Bundle& self, const objc::Ref<VXCodeSignatureOptions>& options) {
               return vx_codeSignatureWithOptions(self, options);
             }},
            {"vx_codeSignature", [](const ns::Bundle& self) { return vx_codeSignature(self); }},
            {"vx_codeSignatureBundleIdentifier", [](const ns::Bundle& self) { return vx_codeSignatureBundleIdentifier(self); }},
            {"vx_codeSignatureBundleIdenfierMatchesBundleIdentifier",
             [](const ns::Bundle& self) { return vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(self); }},
        },
}};

}  // namespace

const objc::Ref<ns::Bundle>& vx_frameworkBundle() {
  static const objc::Ref<ns::Bundle> bundle =
      ns::Bundle::containingAddress(reinterpret_cast<const void*>(&vx_frameworkBundle));
  return bundle;
}

std::optional<std::string> vx_stringForInfoDictionaryKey(const ns::Bundle& bundle, std::string_view key) {
  const objc::Value value = bundle.objectForInfoDictionaryKey(key);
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

ns::Result<objc::Ref<VXCodeSignature>> vx_codeSignatureWithOptions(const ns::Bundle& bundle,
                                                                   const objc::Ref<VXCodeSignatureOptions>& options) {
  return VXCodeSignature::make(bundle.bundleURL(), options);
}

objc::Ref<VXCodeSignature> vx_codeSignature(const ns::Bundle& bundle) {
  return vx_codeSignatureWithOptions(bundle, VXCodeSignatureOptions::defaultOptions()).value_or(nullptr);
}

std::optional<std::string> vx_codeSignatureBundleIdentifier(const ns::Bundle& bundle) {
  const auto signature = vx_codeSignature(bundle);
  if (!signature || !signature->isValidSignature()) return std::nullopt;
  return signature->signatureInfoIdentifier();
}

bool vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(const ns::Bundle& bundle) {
  const auto identifier = bundle.bundleIdentifier();
  const auto signingIdentifier = vx_codeSignatureBundleIdentifier(bundle);
  if (!identifier || !signingIdentifier) return !identifier && !signingIdentifier;
  return ns::text::canonicallyEqual(*identifier, *signingIdentifier);
}
