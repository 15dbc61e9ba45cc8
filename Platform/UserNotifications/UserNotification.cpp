/*
 * Publishes the notification class to the Objective-C runtime layer as NSUserNotification, so that
 * selectors sent by name reach the C++ getters. The table holds getters only; code that fills in
 * or updates a notification calls the C++ setters directly.
 */
#include "Platform/UserNotifications/UserNotification.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(UserNotification, "NSUserNotification", .alloc = objc::allocate<UserNotification>,
           .instanceMethods = {
               {"title", &UserNotification::title},
               {"subtitle", &UserNotification::subtitle},
               {"informativeText", &UserNotification::informativeText},
               {"soundName", &UserNotification::soundName},
               {"hasActionButton", &UserNotification::hasActionButton},
               {"actionButtonTitle", &UserNotification::actionButtonTitle},
               {"otherButtonTitle", &UserNotification::otherButtonTitle},
               {"userInfo", &UserNotification::userInfo},
               {"activationType", &UserNotification::activationType},
               {"isPresented", &UserNotification::isPresented},
           });

}  // namespace ns
