#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// Posts the sender's notification, then hands it to the delegate's method of that name when the
// delegate answers it: how windows and text views tell their delegates what happened.
void postNotificationToDelegate(const objc::Id& sender, const objc::Id& delegate, const char* notification,
                                const char* delegateSelector);

}  // namespace ns
