#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// The platform's null object (NSNull): stands for "no value" where nil cannot, as in collections.
// Every instance is equal to every other.
class Null final : public objc::Object {
 public:
  static objc::Ref<Null> make() { return std::make_shared<Null>(); }
  // The shared instance answered by +[NSNull null].
  static const objc::Ref<Null>& null();
  static bool isNull(const objc::Value& value);

  OBJC_OBJECT
  bool isEqual(const objc::Value& other) const override { return isNull(other); }
  std::uint64_t hash() const override { return 0; }
  std::string description() const override { return "<null>"; }
};

}  // namespace ns
