/*
 * Turns a property key into a selector name and sends it, so that registered getters and setters
 * can be reached by name. Both functions first check the key, then ask whether the object
 * responds, and end in the same kind of exception if either step fails. The category registration
 * offers them as methods of NSObject too.
 */
#include "Platform/Foundation/KeyValueCoding.h"

#include <fmt/format.h>

#include <cctype>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Changes the first letter only: "fontSize" becomes "FontSize". The cast is needed because toupper
// is undefined for negative char values.
std::string capitalized(const std::string& key) {
  std::string text = key;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// A usable key names a property: letters, digits and underscores, not starting with a digit.
bool plainKey(const std::string& key) {
  if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0]))) return false;
  for (const char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

[[noreturn]] void unknownKey(const objc::Value& object, const std::string& key, const char* undefined) {
  throw Exception("NSUnknownKeyException",
                  fmt::format("[<{}> {}]: this class is not key value coding-compliant for the key {}.",
                              object.isNil() ? "nil" : objc::classOf(object)->name(), undefined, key),
                  objc::Dictionary{{"NSUnknownUserInfoKey", key}});
}

const objc::CategoryRegistration category{{
    .className = "NSObject",
    .instanceMethods =
        {
            {"valueForKey:", [](const objc::Value& self, const std::string& key) { return valueForKey(self, key); }},
            {"setValue:forKey:", [](const objc::Value& self, const objc::Value& value, const std::string& key) {
               setValueForKey(self, value, key);
             }},
        },
}};

}  // namespace

objc::Value valueForKey(const objc::Value& object, const std::string& key) {
  if (plainKey(key)) {
    // The plain name wins over the "is" form: for "hidden", "hidden" is tried before "isHidden".
    for (const auto& getter : {key, "is" + capitalized(key)}) {
      const objc::Selector selector(getter);
      if (objc::respondsToSelector(object, selector)) return objc::send(object, selector);
    }
  }
  unknownKey(object, key, "valueForUndefinedKey:");
}

void setValueForKey(const objc::Value& object, const objc::Value& value, const std::string& key) {
  // Without this check a key with colons could form another method's selector: "value:forKey"
  // would give "setValue:forKey:", which takes two arguments and not the one sent here.
  if (plainKey(key)) {
    const objc::Selector setter("set" + capitalized(key) + ":");
    if (objc::respondsToSelector(object, setter)) {
      objc::send(object, setter, value);
      return;
    }
  }
  unknownKey(object, key, "setValue:forUndefinedKey:");
}

}  // namespace ns
