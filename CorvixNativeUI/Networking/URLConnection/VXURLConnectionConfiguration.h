#pragma once

#include <map>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// What every request of a connection carries: user agent, content type, further header fields, a
// time-out (0 or less: 60 seconds) and whether any server certificate is accepted. Immutable.
class VXURLConnectionConfiguration final : public objc::Object {
 public:
  using Headers = std::map<std::string, std::string>;

  VXURLConnectionConfiguration() = default;
  VXURLConnectionConfiguration(std::optional<std::string> userAgent, std::optional<std::string> contentType,
                               std::optional<Headers> headers, double timeout, bool ignoreCertificateErrors);
  static objc::Ref<VXURLConnectionConfiguration> make(std::optional<std::string> userAgent,
                                                      std::optional<std::string> contentType,
                                                      std::optional<Headers> headers, double timeout,
                                                      bool ignoreCertificateErrors) {
    return std::make_shared<VXURLConnectionConfiguration>(std::move(userAgent), std::move(contentType),
                                                          std::move(headers), timeout, ignoreCertificateErrors);
  }
  static const objc::Ref<VXURLConnectionConfiguration>& defaultConfiguration();
  OBJC_OBJECT

  const std::optional<std::string>& userAgent() const { return userAgent_; }
  const std::optional<std::string>& contentType() const { return contentType_; }
  const std::optional<Headers>& headers() const { return headers_; }
  double timeout() const { return timeout_; }
  bool ignoreCertificateErrors() const { return ignoreCertificateErrors_; }

  // The first field that cannot go into a request (a name that is no HTTP token, a value with CR,
  // LF or NUL), by name; nothing when all can.
  std::optional<std::string> invalidField() const;

  // The runtime's initializer: false (nil) when a header entry is not a string to a string.
  bool initWithUserAgent(const std::optional<std::string>& userAgent, const std::optional<std::string>& contentType,
                         const objc::Value& headers, double timeout, bool ignoreCertificateErrors);

 private:
  std::optional<std::string> userAgent_;
  std::optional<std::string> contentType_;
  std::optional<Headers> headers_;
  double timeout_ = 0;
  bool ignoreCertificateErrors_ = false;
};
