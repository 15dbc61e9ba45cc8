#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureOptions.h"
#include "CorvixNativeUI/Core/Bundles/VXCodeSigningOptions.h"
#include "Platform/Base/Date.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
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
  // The bundle is examined through its folder's URL.
  static ns::Result<objc::Ref<VXCodeSignature>> make(const objc::Ref<ns::Bundle>& bundle,
                                                     const objc::Ref<VXCodeSignatureOptions>& options);
  // The outcome of an examination; signing information is kept for a valid signature only.
  static objc::Ref<VXCodeSignature> make(objc::Ref<ns::URL> url, objc::Ref<VXCodeSignatureOptions> options,
                                         bool isValidSignature, std::optional<objc::Dictionary> signingInformation);

  // Signs the item with the signing tool corvix-codesign, found beside the application's executable
  // or else along "PATH"; a blank identity asks for ad-hoc signing ("-"), which the tool refuses.
  // A tool that cannot be started gives its start error (without one: code signing is not
  // available here); any other failure is "An error occurred while codesigning: " and the tool's
  // standard error, or "Exit Code: " and its status when it wrote none. No time limit.
  static ns::Result<void> signItemAtPath(const objc::Ref<ns::URL>& url, const std::string& identity,
                                         const objc::Ref<VXCodeSigningOptions>& options);

  OBJC_OBJECT

  const objc::Ref<ns::URL>& url() const { return url_; }
  const objc::Ref<VXCodeSignatureOptions>& options() const { return options_; }
  bool isValidSignature() const { return isValidSignature_; }
  // The fields of a valid signature's signing information; nothing when missing or of another type.
  std::optional<std::string> signatureInfoIdentifier() const;
  std::optional<std::string> signatureInfoTeamIdentifier() const;
  std::optional<std::string> signatureInfoSource() const;
  std::optional<ns::Date> signatureInfoTimestamp() const;

 private:
  static constexpr std::uint32_t signingInformationFlags = 2;

  std::optional<std::string> stringInfo(const char* key) const;

  std::optional<objc::Dictionary> signingInformation_;
  objc::Ref<ns::URL> url_;
  objc::Ref<VXCodeSignatureOptions> options_;
  bool isValidSignature_ = false;
};
