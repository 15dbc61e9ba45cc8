/*
 * Adds code-signature queries to bundles, as C++ functions and as selectors on NSBundle that
 * forward to them. The functions build on each other: the identifier match asks for the signing
 * identifier, which takes the signature made with default options, which in turn comes from the
 * call that can report an error.
 */
#include "CorvixNativeUI/Core/Bundles/BundleCodeSignatureAdditions.h"

#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSBundle",
    .instanceMethods =
        {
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

ns::Result<objc::Ref<VXCodeSignature>> vx_codeSignatureWithOptions(const ns::Bundle& bundle,
                                                                   const objc::Ref<VXCodeSignatureOptions>& options) {
  return VXCodeSignature::make(bundle.bundleURL(), options);
}

// The error is dropped here; callers that need the reason use vx_codeSignatureWithOptions().
objc::Ref<VXCodeSignature> vx_codeSignature(const ns::Bundle& bundle) {
  return vx_codeSignatureWithOptions(bundle, VXCodeSignatureOptions::defaultOptions()).value_or(nullptr);
}

std::optional<std::string> vx_codeSignatureBundleIdentifier(const ns::Bundle& bundle) {
  const auto signature = vx_codeSignature(bundle);
  // A signature object also exists for an unsigned bundle, so a non-null result alone does not
  // prove validity.
  if (!signature || !signature->isValidSignature()) return std::nullopt;
  return signature->signatureInfoIdentifier();
}

bool vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(const ns::Bundle& bundle) {
  const auto identifier = bundle.bundleIdentifier();
  const auto signingIdentifier = vx_codeSignatureBundleIdentifier(bundle);
  // Reached when at least one is absent, so the answer is true only if both are.
  if (!identifier || !signingIdentifier) return !identifier && !signingIdentifier;
  // Canonical equality treats composed and decomposed forms of the same Unicode text as equal.
  return ns::text::canonicallyEqual(*identifier, *signingIdentifier);
}
