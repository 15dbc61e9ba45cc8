/*
 * Gives string wrappers their equality, hash and JSON form. isEqual and hash both treat
 * canonically equivalent texts as one and must change together, since equal wrappers with
 * different hashes could not be found in a hash table.
 */
#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXStringWrapper,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithRawValue:", &VXStringWrapper::initWithRawValue},
              {"rawValue", &VXStringWrapper::rawValue},
              {"isEmpty", &VXStringWrapper::isEmpty},
          });

bool VXStringWrapper::isEqual(const objc::Value& other) const {
  if (other.isNil()) return false;
  if (const objc::Id* object = other.object()) {
    if (object->get() == this) return true;
    // Any subclass of the wrapper matches by its text; for an object of another kind the cast
    // gives null and the answer is false.
    const auto* wrapper = dynamic_cast<const VXStringWrapper*>(object->get());
    return wrapper && ns::text::canonicallyEqual(rawValue_, wrapper->rawValue_);
  }
  if (const std::string* text = other.string()) return ns::text::canonicallyEqual(rawValue_, *text);
  return false;
}

std::uint64_t VXStringWrapper::hash() const { return ns::text::canonicalHash(rawValue_); }

void to_json(nlohmann::json& json, const VXStringWrapper& wrapper) { json = wrapper.rawValue(); }

std::string decodeStringWrapperText(const nlohmann::json& json) { return json.get<std::string>(); }
