#include "Platform/Foundation/URLAuthenticationChallenge.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration spaceRegistration{{
    .name = "NSURLProtectionSpace",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"host", &URLProtectionSpace::host},
            {"port", &URLProtectionSpace::port},
            {"protocol", &URLProtectionSpace::protocol},
            {"realm", &URLProtectionSpace::realm},
            {"authenticationMethod", &URLProtectionSpace::authenticationMethod},
            {"receivesCredentialSecurely", &URLProtectionSpace::receivesCredentialSecurely},
        },
}};

const objc::ClassRegistration challengeRegistration{{
    .name = "NSURLAuthenticationChallenge",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"protectionSpace", &URLAuthenticationChallenge::protectionSpace},
            {"proposedCredential", &URLAuthenticationChallenge::proposedCredential},
            {"previousFailureCount", &URLAuthenticationChallenge::previousFailureCount},
            {"failureResponse", &URLAuthenticationChallenge::failureResponse},
            {"error", &URLAuthenticationChallenge::error},
        },
}};

}  // namespace

std::optional<URLAuthChallengeDisposition> authChallengeDispositionFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<URLAuthChallengeDisposition>(rawValue);
}

const objc::Class& URLProtectionSpace::objcClass() const { return spaceRegistration.cls(); }

bool URLProtectionSpace::receivesCredentialSecurely() const {
  return protocol_ == "https" || method_ == URLAuthenticationMethodHTTPDigest || method_ == URLAuthenticationMethodNTLM ||
         method_ == URLAuthenticationMethodNegotiate || method_ == URLAuthenticationMethodClientCertificate ||
         method_ == URLAuthenticationMethodServerTrust;
}

const objc::Class& URLAuthenticationChallenge::objcClass() const { return challengeRegistration.cls(); }

}  // namespace ns
