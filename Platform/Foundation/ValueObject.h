#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A range of UTF-16 code units, the platform's unit of string ranges.
struct Range {
  std::size_t location = 0;
  std::size_t length = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

// A boxed non-object value (NSValue): a range, a pointer, a selector or an object held without
// retaining it. Pointers cross the runtime as unsigned integers and selectors by name, so a
// selector boxed by the managed program arrives as a pointer value holding a name.
class ValueObject final : public objc::Object {
 public:
  ValueObject() = default;
  explicit ValueObject(Range range) : content_(range) {}
  static objc::Ref<ValueObject> makeRange(Range range) { return std::make_shared<ValueObject>(range); }
  // A null pointer holds nothing.
  static objc::Ref<ValueObject> makePointer(std::uint64_t pointer);
  // No name holds nothing.
  static objc::Ref<ValueObject> makeSelector(std::optional<std::string> name);
  static objc::Ref<ValueObject> makeNonretainedObject(const objc::Id& object);
  OBJC_OBJECT

  bool holdsNothing() const { return std::holds_alternative<std::monostate>(content_); }
  bool holdsRange() const { return std::holds_alternative<Range>(content_); }
  // A range value's range; the empty range for any other content.
  Range range() const;
  std::size_t location() const { return range().location; }
  std::size_t length() const { return range().length; }
  // The pointer; 0 for a selector, an object or nothing.
  std::uint64_t pointerValue() const;
  // The selector's name, when the value holds one.
  std::optional<std::string> selectorName() const;
  // The object while it lives; nothing once it has gone or for any other content.
  objc::Id nonretainedObjectValue() const;
  // What the value holds as a plain runtime value: a pointer as an unsigned integer, a selector
  // as its name, the object, a range as [location, length], and nil for nothing.
  objc::Value heldValue() const;

  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;
  std::string description() const override;

 private:
  struct Selector {
    std::string name;
    friend bool operator==(const Selector&, const Selector&) = default;
  };
  struct Nonretained {
    objc::Weak<objc::Object> object;
  };
  std::variant<std::monostate, Range, std::uint64_t, Selector, Nonretained> content_;
};

// A range as a runtime object.
using RangeValue = ValueObject;

}  // namespace ns

// A range crosses the runtime as [location, length]; a range value is read too.
template <>
struct objc::Convert<ns::Range> {
  static ns::Range from(const Value& v);
  static Value to(ns::Range r) { return Array{std::uint64_t(r.location), std::uint64_t(r.length)}; }
};
