#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// What a known-hosts lookup found: the fields of the entry the tool printed, each nil when the
// output gave none. Immutable.
class VXSSHKeygenGetFingerprintResult final : public objc::Object {
 public:
  VXSSHKeygenGetFingerprintResult() = default;
  VXSSHKeygenGetFingerprintResult(std::optional<std::string> fingerprint, std::optional<std::string> format,
                                  std::optional<std::string> options, std::optional<std::string> host)
      : fingerprint_(std::move(fingerprint)),
        format_(std::move(format)),
        options_(std::move(options)),
        host_(std::move(host)) {}
  static objc::Ref<VXSSHKeygenGetFingerprintResult> make(std::optional<std::string> fingerprint,
                                                         std::optional<std::string> format,
                                                         std::optional<std::string> options,
                                                         std::optional<std::string> host) {
    return std::make_shared<VXSSHKeygenGetFingerprintResult>(std::move(fingerprint), std::move(format),
                                                             std::move(options), std::move(host));
  }
  OBJC_OBJECT

  // The Base64 text of the key.
  const std::optional<std::string>& fingerprint() const { return fingerprint_; }
  // The key type.
  const std::optional<std::string>& format() const { return format_; }
  // The marker ("@cert-authority", "@revoked").
  const std::optional<std::string>& options() const { return options_; }
  // The host field as the file stores it, plain or hashed.
  const std::optional<std::string>& host() const { return host_; }
  // Whether the host field is hashed ("|1|…", one leading space allowed).
  bool isHashed() const;

 private:
  std::optional<std::string> fingerprint_;
  std::optional<std::string> format_;
  std::optional<std::string> options_;
  std::optional<std::string> host_;
};
