/*
 * Publishes the notification model to the Objective-C runtime by mapping selectors to the C++
 * accessors. Message senders and direct C++ callers therefore reach the same fields through the
 * same lock.
 */
#include "CorvixNativeApi/UserNotifications/HVUserNotification.h"

#include "Platform/ObjC/Registration.h"

namespace {

using N = HVUserNotification;

// A setter's selector ends in a colon because it takes one argument; without it the name would not
// match what callers send. "presented" and "isPresented" share a getter, so both read the flag
// that setPresented: writes.
std::vector<objc::MethodDef> notificationMethods() {
  return {
      {"title", &N::title},
      {"setTitle:", &N::setTitle},
      {"subtitle", &N::subtitle},
      {"setSubtitle:", &N::setSubtitle},
      {"informativeText", &N::informativeText},
      {"setInformativeText:", &N::setInformativeText},
      {"soundName", &N::soundName},
      {"setSoundName:", &N::setSoundName},
      {"userInfo", &N::userInfo},
      {"setUserInfo:", &N::setUserInfo},
      {"identifier", &N::identifier},
      {"setIdentifier:", &N::setIdentifier},
      {"hasActionButton", &N::hasActionButton},
      {"setHasActionButton:", &N::setHasActionButton},
      {"actionButtonTitle", &N::actionButtonTitle},
      {"setActionButtonTitle:", &N::setActionButtonTitle},
      {"otherButtonTitle", &N::otherButtonTitle},
      {"setOtherButtonTitle:", &N::setOtherButtonTitle},
      {"activationType", &N::activationType},
      {"setActivationType:", &N::setActivationType},
      {"presented", &N::presented},
      {"isPresented", &N::presented},
      {"setPresented:", &N::setPresented},
      {"removeWhenActivated", &N::removeWhenActivated},
      {"setRemoveWhenActivated:", &N::setRemoveWhenActivated},
  };
}

}  // namespace

VX_CLASS(HVUserNotification, .instanceMethods = notificationMethods());
