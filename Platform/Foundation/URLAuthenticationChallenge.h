#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/URLCredential.h"
#include "Platform/Foundation/URLResponse.h"

namespace ns {

// The authentication methods a protection space names.
inline constexpr const char* URLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";
inline constexpr const char* URLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
inline constexpr const char* URLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
inline constexpr const char* URLAuthenticationMethodNTLM = "NSURLAuthenticationMethodNTLM";
inline constexpr const char* URLAuthenticationMethodNegotiate = "NSURLAuthenticationMethodNegotiate";
inline constexpr const char* URLAuthenticationMethodClientCertificate = "NSURLAuthenticationMethodClientCertificate";
inline constexpr const char* URLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

// How an authentication challenge is answered, with the platform's raw values.
enum class URLAuthChallengeDisposition : std::int64_t {
  useCredential = 0,
  performDefaultHandling = 1,
  cancelAuthenticationChallenge = 2,
  rejectProtectionSpace = 3,
};
std::optional<URLAuthChallengeDisposition> authChallengeDispositionFromRawValue(std::int64_t rawValue);

// Where credentials apply (NSURLProtectionSpace): host, port, protocol, realm and method.
class URLProtectionSpace final : public objc::Object {
 public:
  URLProtectionSpace(std::string host, std::int64_t port, std::string protocol, std::optional<std::string> realm,
                     std::string authenticationMethod)
      : host_(std::move(host)),
        port_(port),
        protocol_(std::move(protocol)),
        realm_(std::move(realm)),
        method_(std::move(authenticationMethod)) {}
  const objc::Class& objcClass() const override;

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
  std::optional<std::string> realm_;
  std::string method_;
};

// A server's demand for credentials (NSURLAuthenticationChallenge).
class URLAuthenticationChallenge final : public objc::Object {
 public:
  URLAuthenticationChallenge(objc::Ref<URLProtectionSpace> space, objc::Ref<URLCredential> proposedCredential,
                             std::int64_t previousFailureCount, objc::Ref<URLResponse> failureResponse, ErrorRef error)
      : space_(std::move(space)),
        proposed_(std::move(proposedCredential)),
        previousFailureCount_(previousFailureCount),
        failureResponse_(std::move(failureResponse)),
        error_(std::move(error)) {}
  const objc::Class& objcClass() const override;

  const objc::Ref<URLProtectionSpace>& protectionSpace() const { return space_; }
  const objc::Ref<URLCredential>& proposedCredential() const { return proposed_; }
  std::int64_t previousFailureCount() const { return previousFailureCount_; }
  const objc::Ref<URLResponse>& failureResponse() const { return failureResponse_; }
  const ErrorRef& error() const { return error_; }

 private:
  objc::Ref<URLProtectionSpace> space_;
  objc::Ref<URLCredential> proposed_;
  std::int64_t previousFailureCount_;
  objc::Ref<URLResponse> failureResponse_;
  ErrorRef error_;
};

}  // namespace ns
