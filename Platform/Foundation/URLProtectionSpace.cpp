/*
 * Publishes the protection space's getters to the Objective-C runtime and works out whether a
 * credential would travel protected.
 */
#include "Platform/Foundation/URLProtectionSpace.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(URLProtectionSpace, "NSURLProtectionSpace",
           .instanceMethods = {
               objc::unavailableInit(),
               {"host", &URLProtectionSpace::host},
               {"port", &URLProtectionSpace::port},
               {"protocol", &URLProtectionSpace::protocol},
               {"realm", &URLProtectionSpace::realm},
               {"authenticationMethod", &URLProtectionSpace::authenticationMethod},
               {"receivesCredentialSecurely", &URLProtectionSpace::receivesCredentialSecurely},
           });

// True for an "https" space with any method, or for a listed method over any protocol: Basic over
// "http" gives false, Digest over "http" true. The protocol is matched exactly, lower case
// included.
bool URLProtectionSpace::receivesCredentialSecurely() const {
  return protocol_ == "https" || method_ == URLAuthenticationMethodHTTPDigest || method_ == URLAuthenticationMethodNTLM ||
         method_ == URLAuthenticationMethodNegotiate || method_ == URLAuthenticationMethodClientCertificate ||
         method_ == URLAuthenticationMethodServerTrust;
}

}  // namespace ns
