/*
 * Passes the answer to an authentication challenge on to its completion, as a class method that
 * the runtime can call.
 */
#include "CorvixNativeUI/Intercom/Trampolines/VXMonobjcTrampolines.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXMonobjcTrampolines,
         .classMethods = {{"urlSessionDidReceiveAuthenticationChallengeDisposition:credential:completionHandler:",
                        &VXMonobjcTrampolines::urlSessionDidReceiveAuthenticationChallenge}});

void VXMonobjcTrampolines::urlSessionDidReceiveAuthenticationChallenge(std::int64_t disposition,
                                                                       const objc::Ref<ns::URLCredential>& credential,
                                                                       const ChallengeCompletion& completionHandler) {
  // Calling an empty std::function throws std::bad_function_call, so a missing completion is
  // tested for first.
  if (completionHandler) completionHandler(disposition, credential);
}
