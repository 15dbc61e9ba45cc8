#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureOptions.h"
#include "Platform/Foundation/Bundle.h"

// The framework's own bundle (CorvixNativeUI.framework), found from the loaded library; made once.
// Null when the library is not inside a bundle folder.
const objc::Ref<ns::Bundle>& vx_frameworkBundle();

// The bundle's information value for the key (its localized value where there is one) when it is
// a text; nothing for a missing key or a value of another kind.
std::optional<std::string> vx_stringForInfoDictionaryKey(const ns::Bundle& bundle, std::string_view key);
std::optional<std::string> vx_bundleName(const ns::Bundle& bundle);
std::optional<std::string> vx_bundleDisplayName(const ns::Bundle& bundle);
std::optional<std::string> vx_bundleVersion(const ns::Bundle& bundle);
std::optional<std::string> vx_bundleShortVersion(const ns::Bundle& bundle);
std::optional<std::string> vx_minimumSystemVersion(const ns::Bundle& bundle);
std::optional<std::string> vx_humanReadableCopyright(const ns::Bundle& bundle);

// The static code signature of the bundle's folder; its error passed on unchanged.
ns::Result<objc::Ref<VXCodeSignature>> vx_codeSignatureWithOptions(const ns::Bundle& bundle,
                                                                   const objc::Ref<VXCodeSignatureOptions>& options);
// The same with the default options; nullptr on failure.
objc::Ref<VXCodeSignature> vx_codeSignature(const ns::Bundle& bundle);
// The signing identifier of a valid signature.
std::optional<std::string> vx_codeSignatureBundleIdentifier(const ns::Bundle& bundle);
// Whether the bundle identifier equals the signing identifier, both absent counting as equal.
bool vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(const ns::Bundle& bundle);
