/*
 * Pins down three contracts of Value: which kind each constructor picks, how numbers convert and
 * saturate, and what counts as identical. The cases sit mostly at the edges, such as null
 * references, out-of-range doubles and integers that share a bit pattern.
 */
#include "Platform/ObjC/Value.h"

#include <gtest/gtest.h>

#include <limits>

#include "Platform/ObjC/Object.h"

namespace objc {
namespace {

TEST(ValueTests, KindsFollowTheConstructedType) {
  // Each row pairs a constructed value with its expected kind; the empty Id at the end must come
  // out as nil, not as an object.
  const struct {
    Value value;
    Kind kind;
  } cases[] = {
      {Value(), Kind::nil},
      {Value(true), Kind::boolean},
      {Value(-3), Kind::integer},
      {Value(3u), Kind::unsignedInteger},
      {Value(std::uint64_t{3}), Kind::unsignedInteger},
      {Value(2.5), Kind::real},
      {Value("text"), Kind::string},
      {Value(ns::Data::fromString("ab")), Kind::data},
      {Value(ns::Date(5)), Kind::date},
      {Value(ns::UUID::random()), Kind::uuid},
      {Value(Array{1, 2}), Kind::array},
      {Value(Dictionary{{"a", 1}}), Kind::dictionary},
      {Value(std::make_shared<Object>()), Kind::object},
      {Value(Id()), Kind::nil},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.kind(), c.kind) << kindName(c.kind);
}

// Covers truncation toward zero (2.9 gives 2), saturation at both ends, and the 0 that a string
// yields without being parsed.
TEST(ValueTests, NumbersConvertBetweenEachOther) {
  EXPECT_EQ(Value(2.9).int64Value(), 2);
  EXPECT_EQ(Value(true).int64Value(), 1);
  EXPECT_DOUBLE_EQ(Value(7).doubleValue(), 7.0);
  EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()).uint64Value(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE(Value(0.5).boolValue());
  EXPECT_FALSE(Value(0).boolValue());
  EXPECT_EQ(Value("12").int64Value(), 0);
  EXPECT_EQ(Value(1e300).int64Value(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Value(-1e300).int64Value(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Value(-5.0).uint64Value(), 0u);
}

TEST(ValueTests, IdenticalComparesScalarsByValueAndReferencesByIdentity) {
  EXPECT_TRUE(identical(Value(1), Value(1u)));
  EXPECT_TRUE(identical(Value(1), Value(1.0)));
  // Both sides have the same 64 bits when read as unsigned; only the sign check tells them apart.
  EXPECT_FALSE(identical(Value(-1), Value(std::numeric_limits<std::uint64_t>::max())));
  EXPECT_TRUE(identical(Value("a"), Value(std::string("a"))));
  EXPECT_FALSE(identical(Value("a"), Value("b")));
  EXPECT_TRUE(identical(Value(), Value()));
  // Nil is not a number, so it differs from 0 although it converts to 0.
  EXPECT_FALSE(identical(Value(), Value(0)));

  const auto object = std::make_shared<Object>();
  EXPECT_TRUE(identical(Value(object), Value(object)));
  EXPECT_FALSE(identical(Value(object), Value(std::make_shared<Object>())));
  const Value array(Array{1});
  EXPECT_TRUE(identical(array, array));
  // Equal contents in separate storage are not identical, unlike the equal strings above.
  EXPECT_FALSE(identical(array, Value(Array{1})));
}

}  // namespace
}  // namespace objc
