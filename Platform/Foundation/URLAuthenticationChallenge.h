/*
 * Carries what is known when a server asks for credentials, and the set of answers that can be
 * given. A challenge is filled once by its constructor and then only read, since it has getters
 * and no setters. The raw-value function is the checked way from an integer to an answer.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/URLCredential.h"
#include "Platform/Foundation/URLProtectionSpace.h"
#include "Platform/Foundation/URLResponse.h"
#include "Platform/ObjC/Error.h"

namespace ns {

// How an authentication challenge is answered, with the platform's raw values.
enum class URLAuthChallengeDisposition : std::int64_t {
  useCredential = 0,
  performDefaultHandling = 1,
  cancelAuthenticationChallenge = 2,
  rejectProtectionSpace = 3,
};
std::optional<URLAuthChallengeDisposition> authChallengeDispositionFromRawValue(std::int64_t rawValue);

// A server's demand for credentials (NSURLAuthenticationChallenge).
class URLAuthenticationChallenge final : public objc::Object {
 public:
  // Takes over its arguments without checking them, so a null reference is stored and handed out
  // as null.
  URLAuthenticationChallenge(objc::Ref<URLProtectionSpace> space, objc::Ref<URLCredential> proposedCredential,
                             std::int64_t previousFailureCount, objc::Ref<URLResponse> failureResponse, ErrorRef error)
      : space_(std::move(space)),
        proposed_(std::move(proposedCredential)),
        previousFailureCount_(previousFailureCount),
        failureResponse_(std::move(failureResponse)),
        error_(std::move(error)) {}
  OBJC_OBJECT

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
