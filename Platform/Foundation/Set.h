#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

// An immutable, unordered collection of distinct values (NSSet): two members are the same when
// isEqual: says so (identical values when either is no object). Nil is never a member.
class Set final : public objc::Object {
 public:
  Set() = default;
  explicit Set(const objc::Array& values);
  static objc::Ref<Set> make(const objc::Array& values = {}) { return std::make_shared<Set>(values); }
  template <class T>
  static objc::Ref<Set> make(const std::vector<objc::Ref<T>>& objects) {
    return make(objc::Array(objects.begin(), objects.end()));
  }
  OBJC_OBJECT

  std::uint64_t count() const { return values_.size(); }
  // The members in the order they were first given.
  const objc::Array& allObjects() const { return values_; }
  bool containsObject(const objc::Value& value) const;
  // A member, nil for an empty set.
  objc::Value anyObject() const { return values_.empty() ? objc::Value() : values_.front(); }
  // The members that are objects of the type, in order.
  template <class T>
  std::vector<objc::Ref<T>> objectsOfType() const {
    std::vector<objc::Ref<T>> objects;
    for (const auto& value : values_)
      if (const objc::Id* object = value.object())
        if (auto typed = std::dynamic_pointer_cast<T>(*object)) objects.push_back(std::move(typed));
    return objects;
  }

  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override { return values_.size(); }

 private:
  objc::Array values_;
};

}  // namespace ns
