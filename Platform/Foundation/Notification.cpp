/*
 * Exposes notifications to the Objective-C runtime with getters and no setters; both class methods
 * end in Notification::make.
 */
#include "Platform/Foundation/Notification.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(Notification, "NSNotification",
         .instanceMethods = {
              objc::unavailableInit(),
              {"name", &Notification::name},
              {"object", &Notification::object},
              {"userInfo", &Notification::userInfo},
          },
         .classMethods = {
              {"notificationWithName:object:",
               [](const std::string& name, const objc::Value& object) { return Notification::make(name, object); }},
              {"notificationWithName:object:userInfo:",
               [](const std::string& name, const objc::Value& object, const std::optional<objc::Dictionary>& info) {
                 // A nil dictionary becomes an empty one, so a reader of userInfo need not tell
                 // "no details" from "empty details".
                 return Notification::make(name, object, info.value_or(objc::Dictionary{}));
               }},
          });

}  // namespace ns
