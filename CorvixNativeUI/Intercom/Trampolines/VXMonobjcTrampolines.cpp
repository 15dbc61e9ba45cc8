#include "CorvixNativeUI/Intercom/Trampolines/VXMonobjcTrampolines.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXMonobjcTrampolines",
    .alloc = objc::allocate<VXMonobjcTrampolines>,
    .classMethods = {{"urlSessionDidReceiveAuthenticationChallengeDisposition:credential:completionHandler:",
                      &VXMonobjcTrampolines::urlSessionDidReceiveAuthenticationChallenge}},
}};

}  // namespace

const objc::Class& VXMonobjcTrampolines::objcClass() const { return registration.cls(); }

void VXMonobjcTrampolines::urlSessionDidReceiveAuthenticationChallenge(std::int64_t disposition,
                                                                       const objc::Ref<ns::URLCredential>& credential,
                                                                       const ChallengeCompletion& completionHandler) {
  if (completionHandler) completionHandler(disposition, credential);
}
