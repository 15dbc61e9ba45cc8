/*
 * Checks the two context types natively and through the C interface: each getter keeps returning
 * one shared object, whose raw value is its own name. Types made separately from the same raw
 * value are other objects, yet equal.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/vx_bridge.h"

namespace {

TEST(VXCorvaneDocumentDataContextTypeTests, EachTypeIsMadeOnceWithItsRawValue) {
  EXPECT_EQ(VXCorvaneDocumentDataContextType::temporary()->rawValue(), "temporary");
  EXPECT_EQ(VXCorvaneDocumentDataContextType::unsafeReflection()->rawValue(), "unsafeReflection");
  // Both routes must end in the same object, the class's own getter and the group inside
  // VXDataContextType.
  EXPECT_EQ(VXCorvaneDocumentDataContextType::temporary(), VXDataContextType::corvaneDocument::temporary());
  EXPECT_EQ(VXDataContextType::corvaneDocument::unsafeReflection(), VXCorvaneDocumentDataContextType::unsafeReflection());
  EXPECT_FALSE(VXCorvaneDocumentDataContextType::temporary()->isEqual(
      objc::Value(VXCorvaneDocumentDataContextType::unsafeReflection())));
}

TEST(VXCorvaneDocumentDataContextTypeTests, FromCTheTypesAreSharedAndEqualToTypesMadeApart) {
  vx_value* cls = vx_class("VXCorvaneDocumentDataContextType");
  ASSERT_EQ(vx_kind_of(cls), VX_CLASS);
  vx_value* first = vx_send(cls, "temporary", nullptr, 0, nullptr);
  vx_value* second = vx_send(cls, "temporary", nullptr, 0, nullptr);
  // Two sends give two handles to release, but both stand for one object.
  EXPECT_TRUE(vx_identical(first, second));
  vx_value* rawValue = vx_send(first, "rawValue", nullptr, 0, nullptr);
  EXPECT_STREQ(vx_string_value(rawValue), "temporary");

  vx_value* typeClass = vx_class("VXDataContextType");
  vx_value* text = vx_string("temporary");
  // Building the type by hand gives a new object, so identity fails while isEqual: holds, as it
  // compares raw values.
  vx_value* apart = vx_send(typeClass, "initWithRawValue:", &text, 1, nullptr);
  EXPECT_FALSE(vx_identical(first, apart));
  vx_value* equal = vx_send(first, "isEqual:", &apart, 1, nullptr);
  EXPECT_TRUE(vx_bool_value(equal));

  vx_value* reflection = vx_send(cls, "unsafeReflection", nullptr, 0, nullptr);
  vx_value* reflectionRaw = vx_send(reflection, "rawValue", nullptr, 0, nullptr);
  EXPECT_STREQ(vx_string_value(reflectionRaw), "unsafeReflection");

  // Each handle received above is released once, also where two of them stand for the same object.
  for (vx_value* v : {cls, first, second, rawValue, typeClass, text, apart, equal, reflection, reflectionRaw})
    vx_release(v);
}

}  // namespace
