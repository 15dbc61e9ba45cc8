/*
 * Publishes the challenge's getters to the Objective-C runtime under their selectors and turns raw
 * integers into dispositions.
 */
#include "Platform/Foundation/URLAuthenticationChallenge.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(URLAuthenticationChallenge, "NSURLAuthenticationChallenge",
           .instanceMethods = {
               objc::unavailableInit(),
               {"protectionSpace", &URLAuthenticationChallenge::protectionSpace},
               {"proposedCredential", &URLAuthenticationChallenge::proposedCredential},
               {"previousFailureCount", &URLAuthenticationChallenge::previousFailureCount},
               {"failureResponse", &URLAuthenticationChallenge::failureResponse},
               {"error", &URLAuthenticationChallenge::error},
           });

std::optional<URLAuthChallengeDisposition> authChallengeDispositionFromRawValue(std::int64_t rawValue) {
  // The raw value is signed, so both ends are checked: 3 gives rejectProtectionSpace, while -1 and
  // 4 give nothing.
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<URLAuthChallengeDisposition>(rawValue);
}

}  // namespace ns
