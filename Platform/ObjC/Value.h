/*
 * Defines Value, a variant whose active alternative is its kind, built implicitly from ordinary
 * C++ types. Arrays and dictionaries are moved into shared immutable storage, so copying a Value
 * copies a pointer and keeps their identity. Readers either ask for a typed view, which is null
 * for another kind, or use the numeric accessors, which convert and give 0 for what is not a
 * number.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/Base/Date.h"
#include "Platform/Base/UUID.h"

namespace objc {

// Declarations suffice here, since Value holds these types only through pointers.
class Object;
class Class;
class Block;
class Value;

template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using Weak = std::weak_ptr<T>;
using Id = Ref<Object>;
using BlockRef = std::shared_ptr<const Block>;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;

// The kinds of value, numbered as the C bridge numbers them.
enum class Kind { nil, boolean, integer, unsignedInteger, real, string, data, date, uuid, array, dictionary, object, block, cls };

// The one dynamic value that crosses the runtime: nil, a scalar, a value-type object or a reference.
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Value(T n) {
    // The signedness of the type picks the kind, not the number: 3 becomes an integer and 3u an
    // unsignedInteger, both widened to 64 bits.
    if constexpr (std::is_signed_v<T>)
      v_ = static_cast<std::int64_t>(n);
    else
      v_ = static_cast<std::uint64_t>(n);
  }
  Value(double d) : v_(d) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  // Without this overload a string literal would convert to bool. The pointer must not be null.
  Value(const char* s) : v_(std::string(s)) {}
  Value(ns::Data d) : v_(std::move(d)) {}
  Value(ns::Date d) : v_(d) {}
  Value(ns::UUID u) : v_(u) {}
  // The shared pointer lets a Value contain Values although the type is still incomplete here, and
  // its address is what identical compares.
  Value(Array a) : v_(std::make_shared<const Array>(std::move(a))) {}
  Value(Dictionary d) : v_(std::make_shared<const Dictionary>(std::move(d))) {}
  // A null reference leaves the value nil, rather than an object kind with nothing behind it.
  Value(Id object) {
    if (object) v_ = std::move(object);
  }
  // Takes references to subclasses, const ones included, and delegates so that the null check
  // above applies to them too.
  template <class T>
    requires(std::derived_from<T, Object> && !std::same_as<T, Object>)
  Value(Ref<T> object) : Value(Id(std::const_pointer_cast<std::remove_const_t<T>>(std::move(object)))) {}
  Value(BlockRef block) {
    if (block) v_ = std::move(block);
  }
  Value(const Class* cls) {
    if (cls) v_ = cls;
  }

  // Relies on the alternatives of v_ standing in exactly the order of Kind: index 5 is both
  // std::string and Kind::string.
  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNil() const { return kind() == Kind::nil; }
  bool isNumber() const {
    const Kind k = kind();
    return k == Kind::boolean || k == Kind::integer || k == Kind::unsignedInteger || k == Kind::real;
  }
  // Tests for nil only: Value(false) and Value(0) are true here. Use boolValue for the truth of a
  // number.
  explicit operator bool() const { return !isNil(); }

  // Typed views; nullptr or nothing when the value is of another kind.
  const std::string* string() const { return std::get_if<std::string>(&v_); }
  const ns::Data* data() const { return std::get_if<ns::Data>(&v_); }
  const ns::Date* date() const { return std::get_if<ns::Date>(&v_); }
  const ns::UUID* uuid() const { return std::get_if<ns::UUID>(&v_); }
  // Unwraps the shared pointer; the result stays valid only while some Value still shares the
  // array.
  const Array* array() const {
    const auto* a = std::get_if<std::shared_ptr<const Array>>(&v_);
    return a ? a->get() : nullptr;
  }
  const Dictionary* dictionary() const {
    const auto* d = std::get_if<std::shared_ptr<const Dictionary>>(&v_);
    return d ? d->get() : nullptr;
  }
  // Points into this Value, so it must not outlive the Value or an assignment to it.
  const Id* object() const { return std::get_if<Id>(&v_); }
  const BlockRef* block() const { return std::get_if<BlockRef>(&v_); }
  const Class* cls() const {
    const auto* c = std::get_if<const Class*>(&v_);
    return c ? *c : nullptr;
  }
  bool isBoolean() const { return kind() == Kind::boolean; }

  // Numbers convert between each other, as the platform's number objects do (a Boolean is 0 or 1).
  std::int64_t int64Value() const {
    // The matching kind is answered inline; the other kinds take the out-of-line conversion.
    if (const auto* n = std::get_if<std::int64_t>(&v_)) [[likely]]
      return *n;
    return convertedInt64();
  }
  std::uint64_t uint64Value() const {
    if (const auto* n = std::get_if<std::uint64_t>(&v_)) [[likely]]
      return *n;
    return convertedUint64();
  }
  double doubleValue() const;
  bool boolValue() const;

  // Same object (or block, array, dictionary, class), or equal scalars.
  friend bool identical(const Value& a, const Value& b);

 private:
  std::int64_t convertedInt64() const;
  std::uint64_t convertedUint64() const;

  // A new alternative needs its Kind at the same position, and kindName needs its text. The
  // monostate comes first so that a default-constructed Value is nil.
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, ns::Data, ns::Date, ns::UUID,
               std::shared_ptr<const Array>, std::shared_ptr<const Dictionary>, Id, BlockRef, const Class*>
      v_;
};

bool identical(const Value& a, const Value& b);

// The name of a value's kind, for messages.
std::string_view kindName(Kind kind);

}  // namespace objc
