/*
 * Boxes one of several kinds of content in a variant: nothing, a range, a pointer, a selector name
 * or a weak object reference. The factories choose the alternative, the registration table offers
 * them to the runtime, and the typed accessors give an empty answer when another alternative is
 * held. Equality, hashing and the description branch on the same alternative, so a new kind of
 * content has to be added to them together. The range conversion at the end reads either a boxed
 * range or an array of two numbers.
 */
#include "Platform/Foundation/ValueObject.h"

#include <fmt/format.h>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// What valueWithPointer: boxes: an unsigned integer is a pointer, a string a selector by name.
objc::Ref<ValueObject> boxPointer(const objc::Value& pointer) {
  if (const auto* name = pointer.string()) return ValueObject::makeSelector(*name);
  // Nil is caught before the integer conversion and becomes a value that holds nothing.
  if (pointer.isNil()) return ValueObject::makePointer(0);
  return ValueObject::makePointer(objc::from<std::uint64_t>(pointer));
}

}  // namespace

OBJC_CLASS(ValueObject, "NSValue",
           .alloc = objc::allocate<ValueObject>,
           .instanceMethods =
               {
                   {"location", &ValueObject::location},
                   {"length", &ValueObject::length},
                   {"rangeValue", &ValueObject::range},
                   {"pointerValue",
                    [](const ValueObject& self) {
                      // A selector is held by name and has no number to give, so the name itself
                      // goes back. Other content falls through to pointerValue(), which is 0
                      // unless a pointer is held.
                      if (auto name = self.selectorName()) return objc::Value(*name);
                      return objc::Value(self.pointerValue());
                    }},
                   {"nonretainedObjectValue", &ValueObject::nonretainedObjectValue},
               },
           .classMethods = {
               {"valueWithPointer:", [](const objc::Value& pointer) { return boxPointer(pointer); }},
               {"valueWithNonretainedObject:",
                [](const objc::Id& object) { return ValueObject::makeNonretainedObject(object); }},
               {"valueWithRange:", [](Range range) { return ValueObject::makeRange(range); }},
           });

objc::Ref<ValueObject> ValueObject::makePointer(std::uint64_t pointer) {
  auto value = std::make_shared<ValueObject>();
  // Zero leaves the variant on monostate, so a boxed null pointer equals any other empty value.
  if (pointer != 0) value->content_ = pointer;
  return value;
}

objc::Ref<ValueObject> ValueObject::makeSelector(std::optional<std::string> name) {
  auto value = std::make_shared<ValueObject>();
  if (name && !name->empty()) value->content_ = Selector{std::move(*name)};
  return value;
}

objc::Ref<ValueObject> ValueObject::makeNonretainedObject(const objc::Id& object) {
  auto value = std::make_shared<ValueObject>();
  if (object) value->content_ = Nonretained{object};
  return value;
}

Range ValueObject::range() const {
  const auto* range = std::get_if<Range>(&content_);
  return range ? *range : Range{};
}

std::uint64_t ValueObject::pointerValue() const {
  const auto* pointer = std::get_if<std::uint64_t>(&content_);
  return pointer ? *pointer : 0;
}

std::optional<std::string> ValueObject::selectorName() const {
  const auto* selector = std::get_if<Selector>(&content_);
  return selector ? std::optional(selector->name) : std::nullopt;
}

objc::Id ValueObject::nonretainedObjectValue() const {
  const auto* object = std::get_if<Nonretained>(&content_);
  return object ? object->object.lock() : nullptr;
}

objc::Value ValueObject::heldValue() const {
  return std::visit(
      [](const auto& held) -> objc::Value {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, Range>) return objc::to(held);
        else if constexpr (std::is_same_v<T, std::uint64_t>) return held;
        else if constexpr (std::is_same_v<T, Selector>) return held.name;
        else if constexpr (std::is_same_v<T, Nonretained>) return objc::Value(held.object.lock());
        else return objc::Value();
      },
      content_);
}

bool ValueObject::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* value = object ? dynamic_cast<const ValueObject*>(object->get()) : nullptr;
  if (!value) return false;
  // Different kinds never match, even where their accessors agree: a range and an empty value both
  // have pointerValue() 0. The check also guarantees that the std::get calls below find their
  // alternative.
  if (content_.index() != value->content_.index()) return false;
  // Comparing ownership instead of locked pointers keeps two boxes of one object equal after it
  // has gone, and keeps the boxes of two different dead objects apart.
  if (const auto* mine = std::get_if<Nonretained>(&content_))
    return !mine->object.owner_before(std::get<Nonretained>(value->content_).object) &&
           !std::get<Nonretained>(value->content_).object.owner_before(mine->object);
  if (holdsRange()) return range() == value->range();
  if (const auto* mine = std::get_if<Selector>(&content_)) return *mine == std::get<Selector>(value->content_);
  return pointerValue() == value->pointerValue();
}

std::uint64_t ValueObject::hash() const {
  // Location 2 and length 3 give 2 ^ (3 << 32) = 12884901890.
  if (holdsRange()) return range().location ^ (range().length << 32);
  if (auto name = selectorName()) return std::hash<std::string>{}(*name);
  // Boxed objects all hash to 0 here, which agrees with isEqual() and does not change when the
  // object goes.
  return pointerValue();
}

std::string ValueObject::description() const {
  // The doubled braces are fmt's escape for literal ones: location 2 and length 3 print as
  // "NSRange: {2, 3}".
  if (holdsRange()) return fmt::format("NSRange: {{{}, {}}}", range().location, range().length);
  if (auto name = selectorName()) return *name;
  if (std::holds_alternative<Nonretained>(content_)) return "<non-retained object>";
  return fmt::format("{:#x}", pointerValue());
}

}  // namespace ns

ns::Range objc::Convert<ns::Range>::from(const Value& v) {
  if (const Id* object = v.object())
    if (const auto* value = dynamic_cast<const ns::ValueObject*>(object->get()); value && value->holdsRange())
      return value->range();
  const Array* items = v.array();
  // Size and element types are checked before the elements are read, so [2, 3] becomes location 2,
  // length 3. A boxed pointer also ends up here and fails.
  if (!items || items->size() != 2 || !(*items)[0].isNumber() || !(*items)[1].isNumber()) conversionFailed("a range", v);
  return {static_cast<std::size_t>((*items)[0].uint64Value()), static_cast<std::size_t>((*items)[1].uint64Value())};
}
