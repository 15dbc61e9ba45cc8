// Runtime classes of the value types, so that selectors reach plain values.
#include <fmt/format.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

using objc::Value;

// Equality and hash both work on canonical equivalence, so "é" as one code point equals "e"
// followed by a combining accent and the two hash alike; changing one without the other would
// break hashed lookups. length counts UTF-16 units, not bytes: an emoji such as U+1F600 takes 4
// bytes in UTF-8 but counts 2.
const objc::ClassRegistration string{{
    .name = "NSString",
    .instanceMethods =
        {
            {"isEqual:",
             [](const std::string& self, const Value& other) {
               // Comparing with nil or a value of another type gives a null pointer here and so
               // the answer false, not an error.
               const std::string* text = other.string();
               return text && text::canonicallyEqual(self, *text);
             }},
            {"isEqualToString:",
             [](const std::string& self, const std::string& other) { return text::canonicallyEqual(self, other); }},
            {"hash", [](const std::string& self) { return text::canonicalHash(self); }},
            {"length", [](const std::string& self) { return text::utf16Length(self); }},
            {"description", [](const std::string& self) { return self; }},
        },
}};

const objc::ClassRegistration number{{
    .name = "NSNumber",
    .instanceMethods =
        {
            {"isEqual:", [](const Value& self, const Value& other) { return other.isNumber() && identical(self, other); }},
            {"boolValue", [](const Value& self) { return self.boolValue(); }},
            {"longLongValue", [](const Value& self) { return self.int64Value(); }},
            {"unsignedLongLongValue", [](const Value& self) { return self.uint64Value(); }},
            {"doubleValue", [](const Value& self) { return self.doubleValue(); }},
        },
}};

const objc::ClassRegistration data{{
    .name = "NSData",
    .instanceMethods = {{"length", [](const Data& self) { return self.size(); }}},
}};

const objc::ClassRegistration date{{
    .name = "NSDate",
    .instanceMethods = {{"timeIntervalSinceReferenceDate",
                         [](const Date& self) { return self.timeIntervalSinceReferenceDate(); }}},
    .classMethods = {{"date", [] { return Date::now(); }}},
}};

// The class method makes a new random identifier on each call.
const objc::ClassRegistration uuid{{
    .name = "NSUUID",
    .instanceMethods =
        {
            {"UUIDString", [](const UUID& self) { return self.uuidString(); }},
            {"hash", [](const UUID& self) { return self.hash(); }},
        },
    .classMethods = {{"UUID", [] { return UUID::random(); }}},
}};

const objc::ClassRegistration array{{
    .name = "NSArray",
    .instanceMethods =
        {
            {"count", [](const objc::Array& self) { return self.size(); }},
            {"objectAtIndex:",
             [](const objc::Array& self, std::uint64_t index) {
               // The index is unsigned, so one comparison covers the whole range: with 3 items, 2
               // is the last valid index and 3 throws. An empty array throws for every index.
               if (index >= self.size())
                 throw Exception("NSRangeException", fmt::format("index {} beyond bounds of {} items", index, self.size()));
               return self[index];
             }},
        },
}};

const objc::ClassRegistration dictionary{{
    .name = "NSDictionary",
    .instanceMethods =
        {
            {"count", [](const objc::Dictionary& self) { return self.size(); }},
            {"objectForKey:",
             [](const objc::Dictionary& self, const std::string& key) {
               const auto it = self.find(key);
               // A missing key gives nil and does not throw, unlike an index out of bounds in an
               // array.
               return it == self.end() ? Value() : it->second;
             }},
            {"allKeys",
             [](const objc::Dictionary& self) {
               // The keys are copied into a list of their own, in the dictionary's iteration
               // order; an empty dictionary gives an empty list.
               std::vector<std::string> keys;
               for (const auto& [key, item] : self) keys.push_back(key);
               return keys;
             }},
        },
}};

// Registers the name alone, with no methods, so that the class exists for blocks.
const objc::ClassRegistration block{{.name = "NSBlock"}};

}  // namespace
}  // namespace ns
