#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureOptions.h"
#include "Platform/Foundation/Bundle.h"

// The static code signature of the bundle's folder; its error passed on unchanged.
ns::Result<objc::Ref<VXCodeSignature>> vx_codeSignatureWithOptions(const ns::Bundle& bundle,
                                                                   const objc::Ref<VXCodeSignatureOptions>& options);
// The same with the default options; nullptr on failure.
objc::Ref<VXCodeSignature> vx_codeSignature(const ns::Bundle& bundle);
// The signing identifier of a valid signature.
std::optional<std::string> vx_codeSignatureBundleIdentifier(const ns::Bundle& bundle);
// Whether the bundle identifier equals the signing identifier, both absent counting as equal.
bool vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(const ns::Bundle& bundle);
