#include "Platform/Foundation/Notification.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "NSNotification",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"name", &Notification::name},
            {"object", &Notification::object},
            {"userInfo", &Notification::userInfo},
        },
    .classMethods =
        {
            {"notificationWithName:object:",
             [](const std::string& name, const objc::Value& object) { return Notification::make(name, object); }},
            {"notificationWithName:object:userInfo:",
             [](const std::string& name, const objc::Value& object, const std::optional<objc::Dictionary>& info) {
               return Notification::make(name, object, info.value_or(objc::Dictionary{}));
             }},
        },
}};

}  // namespace

const objc::Class& Notification::objcClass() const { return registration.cls(); }

}  // namespace ns
