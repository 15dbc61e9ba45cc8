/*
 * Describes the place a credential is meant for, together with the names of the authentication
 * methods. A space is filled once by its constructor and then only read. Its method is kept as
 * text, which receivesCredentialSecurely compares with the constants here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// The authentication methods a protection space names.
inline constexpr const char* URLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";
// These are plain C strings: == against a std::string compares the text, but == between two such
// pointers compares addresses.
inline constexpr const char* URLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
inline constexpr const char* URLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
inline constexpr const char* URLAuthenticationMethodNTLM = "NSURLAuthenticationMethodNTLM";
inline constexpr const char* URLAuthenticationMethodNegotiate = "NSURLAuthenticationMethodNegotiate";
inline constexpr const char* URLAuthenticationMethodClientCertificate = "NSURLAuthenticationMethodClientCertificate";
inline constexpr const char* URLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

// Where credentials apply (NSURLProtectionSpace): host, port, protocol, realm and method.
class URLProtectionSpace final : public objc::Object {
 public:
  // Stores the values as given: neither the port's range nor the method's name is checked, so a
  // method outside the constants above is kept too.
  URLProtectionSpace(std::string host, std::int64_t port, std::string protocol, std::optional<std::string> realm,
                     std::string authenticationMethod)
      : host_(std::move(host)),
        port_(port),
        protocol_(std::move(protocol)),
        realm_(std::move(realm)),
        method_(std::move(authenticationMethod)) {}
  OBJC_OBJECT

  const std::string& host() const { return host_; }
  std::int64_t port() const { return port_; }
  const std::string& protocol() const { return protocol_; }
  const std::optional<std::string>& realm() const { return realm_; }
  const std::string& authenticationMethod() const { return method_; }
  bool receivesCredentialSecurely() const;

 private:
  std::string host_;
  std::int64_t port_;
  std::string protocol_;
  // Empty when there is no realm, which stays distinct from a realm whose text is empty.
  std::optional<std::string> realm_;
  std::string method_;
};

}  // namespace ns
