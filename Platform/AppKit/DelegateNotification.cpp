/*
 * Tells observers first and the delegate second, both with the same notification object; a missing
 * delegate, or one that does not answer the selector, is passed over without an error.
 */
#include "Platform/AppKit/DelegateNotification.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

namespace ns {

void postNotificationToDelegate(const objc::Id& sender, const objc::Id& delegate, const char* notification,
                                const char* delegateSelector) {
  const auto n = Notification::make(notification, objc::Value(sender));
  NotificationCenter::defaultCenter()->post(n);
  if (delegate && objc::respondsToSelector(objc::Value(delegate), delegateSelector))
    objc::send<void>(objc::Value(delegate), delegateSelector, n);
}

}  // namespace ns
