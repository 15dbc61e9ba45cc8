/*
 * Registers Calendar as NSCalendar, so Objective-C callers can make one from an identifier and
 * read that back.
 */
#include "Platform/Foundation/Calendar.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(Calendar, "NSCalendar",
         .instanceMethods = {{"calendarIdentifier", &Calendar::calendarIdentifier}},
         .classMethods = {{"calendarWithIdentifier:", [](std::string identifier) { return Calendar::make(std::move(identifier)); }}});

}  // namespace ns
