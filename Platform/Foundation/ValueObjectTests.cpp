/*
 * Exercises boxed values by two routes: messages sent to the runtime class, and direct calls to
 * the C++ factories. The tests cover round trips, the lifetime of an object that is not retained,
 * and the separation of ranges, pointers, selectors and empty values.
 */
#include "Platform/Foundation/ValueObject.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

objc::Value valueClass() { return objc::Value(&objc::requireClass("NSValue")); }

TEST(ValueObjectTests, BoxedPointersSelectorsAndObjectsComeBackAsThemselves) {
  // A stub that answers every message with nil; only its identity matters to the test.
  const auto object = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  struct Case {
    const char* what;
    objc::Value boxed;
    const char* readBack;
    objc::Value expected;
  };
  const Case cases[] = {
      {"a pointer", objc::send(valueClass(), "valueWithPointer:", std::uint64_t{0xdeadbeef}), "pointerValue",
       std::uint64_t{0xdeadbeef}},
      {"a selector by name", objc::send(valueClass(), "valueWithPointer:", "sheetDidEnd:returnCode:contextInfo:"),
       "pointerValue", "sheetDidEnd:returnCode:contextInfo:"},
      {"a null pointer", objc::send(valueClass(), "valueWithPointer:", objc::Value()), "pointerValue", std::uint64_t{0}},
      {"an object", objc::send(valueClass(), "valueWithNonretainedObject:", objc::Value(object)), "nonretainedObjectValue",
       objc::Value(object)},
  };
  // Each row is read back with its own selector, and the box must still report NSValue as its
  // class.
  for (const auto& c : cases) {
    const objc::Value back = objc::send(c.boxed, c.readBack);
    EXPECT_TRUE(objc::identical(back, c.expected)) << c.what << ": " << objc::description(back);
    EXPECT_EQ(objc::classOf(c.boxed)->name(), "NSValue") << c.what;
  }
}

TEST(ValueObjectTests, AnObjectIsNotRetainedAndReadsAsNilOnceGone) {
  auto object = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  const auto boxed = ns::ValueObject::makeNonretainedObject(object);
  EXPECT_EQ(boxed->nonretainedObjectValue(), object);
  // The box holds only a weak reference, so dropping this last strong one destroys the object.
  object.reset();
  EXPECT_EQ(boxed->nonretainedObjectValue(), nullptr);
  EXPECT_TRUE(boxed->heldValue().isNil());
}

TEST(ValueObjectTests, OnlyAValueHoldingARangeReadsAsARange) {
  EXPECT_EQ(objc::from<ns::Range>(objc::Value(ns::ValueObject::makeRange({2, 3}))), (ns::Range{2, 3}));
  // A boxed pointer is neither a boxed range nor an array, so the conversion throws.
  EXPECT_THROW(objc::from<ns::Range>(objc::Value(ns::ValueObject::makePointer(5))), objc::ConversionError);
  EXPECT_TRUE(ns::ValueObject::makePointer(0)->holdsNothing());
  EXPECT_TRUE(ns::ValueObject::makeSelector(std::nullopt)->holdsNothing());
  EXPECT_TRUE(ns::ValueObject::makePointer(7)->isEqual(objc::Value(ns::ValueObject::makePointer(7))));
  // The selector's text matches the number, yet different kinds of content are not equal.
  EXPECT_FALSE(ns::ValueObject::makePointer(7)->isEqual(objc::Value(ns::ValueObject::makeSelector("7"))));
}

}  // namespace
