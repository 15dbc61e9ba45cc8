#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureOptions.h"
#include "Platform/ObjC/Error.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

// The static code signature of a file or bundle folder, examined once when made.
class VXCodeSignature final : public objc::Object {
 public:
  VXCodeSignature() = default;

  // Fails with VXCodeSignatureErrors' failedToRetrieveCodeSignatureError when the item has no
  // static code (nothing at the URL, or not a file URL). A signature that fails the checks is no
  // error: the object says so in isValidSignature and keeps no signing information.
  static ns::Result<objc::Ref<VXCodeSignature>> make(const objc::Ref<ns::URL>& url,
                                                     const objc::Ref<VXCodeSignatureOptions>& options);

  OBJC_OBJECT

  const objc::Ref<ns::URL>& url() const { return url_; }
  const objc::Ref<VXCodeSignatureOptions>& options() const { return options_; }
  bool isValidSignature() const { return isValidSignature_; }
  // The signing identifier of a valid signature.
  std::optional<std::string> signatureInfoIdentifier() const;

 private:
  static constexpr std::uint32_t signingInformationFlags = 2;

  std::optional<objc::Dictionary> signingInformation_;
  objc::Ref<ns::URL> url_;
  objc::Ref<VXCodeSignatureOptions> options_;
  bool isValidSignature_ = false;
};
