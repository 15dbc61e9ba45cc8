#include "Platform/Foundation/Calendar.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "NSCalendar",
    .instanceMethods = {{"calendarIdentifier", &Calendar::calendarIdentifier}},
    .classMethods = {{"calendarWithIdentifier:", [](std::string identifier) { return Calendar::make(std::move(identifier)); }}},
}};

}  // namespace

const objc::Class& Calendar::objcClass() const { return registration.cls(); }

}  // namespace ns
