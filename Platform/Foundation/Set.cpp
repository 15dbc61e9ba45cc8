/*
 * Implements NSSet over a plain array that keeps members in the order first given. Membership is
 * decided by comparing with each member in turn, so a lookup is linear and building a set is
 * quadratic in its size.
 */
#include "Platform/Foundation/Set.h"

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Two objects are compared by the left one's isEqual, so callers pass the stored member first. If
// either side is no object, the values must be identical.
bool sameMember(const objc::Value& a, const objc::Value& b) {
  const objc::Id* left = a.object();
  const objc::Id* right = b.object();
  if (left && right) return (*left)->isEqual(b);
  return objc::identical(a, b);
}

// An array is spread into its items. setWithObject: therefore wraps its argument in an array
// first, which makes an array given there one single member.
objc::Ref<Set> setFromValue(const objc::Value& value) {
  if (const auto* array = value.array()) return Set::make(*array);
  if (value.isNil()) return Set::make();
  return Set::make(objc::Array{value});
}

}  // namespace

OBJC_CLASS(Set, "NSSet",
           .alloc = objc::allocate<Set>,
           .instanceMethods =
               {
                   {"count", &Set::count},
                   {"allObjects", &Set::allObjects},
                   {"containsObject:", &Set::containsObject},
                   {"anyObject", &Set::anyObject},
               },
           .classMethods =
               {
                   {"set", [] { return Set::make(); }},
                   {"setWithArray:", [](const objc::Value& values) { return setFromValue(values); }},
                   {"setWithObject:", [](const objc::Value& value) { return setFromValue(objc::Array{value}); }},
               });

Set::Set(const objc::Array& values) {
  for (const auto& value : values)
    if (!value.isNil() && !containsObject(value)) values_.push_back(value);
}

bool Set::containsObject(const objc::Value& value) const {
  return std::ranges::any_of(values_, [&](const objc::Value& member) { return sameMember(member, value); });
}

bool Set::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* that = object ? dynamic_cast<const Set*>(object->get()) : nullptr;
  // Members are distinct, so equal counts and containment in one direction are enough. Equal sets
  // thus also share a hash, which is the count.
  return that && that->count() == count() &&
         std::ranges::all_of(values_, [&](const objc::Value& member) { return that->containsObject(member); });
}

}  // namespace ns
