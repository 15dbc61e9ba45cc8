#pragma once

#include <cstdint>
#include <functional>

#include "Platform/Foundation/URLCredential.h"

// Calls native completion blocks on behalf of the managed program. Stateless.
class VXMonobjcTrampolines final : public objc::Object {
 public:
  using ChallengeCompletion = std::function<void(std::int64_t disposition, const objc::Ref<ns::URLCredential>&)>;

  OBJC_OBJECT

  // Calls the completion once, now, on the caller's thread, with the disposition and credential
  // exactly as given (no credential stays none). A missing completion is skipped.
  static void urlSessionDidReceiveAuthenticationChallenge(std::int64_t disposition,
                                                          const objc::Ref<ns::URLCredential>& credential,
                                                          const ChallengeCompletion& completionHandler);
};
