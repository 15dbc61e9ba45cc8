/*
 * Checks how a block's outcome is reported: success through the selector, a platform exception as
 * an error from the direct call, and a foreign exception by letting it through.
 */
#include "CorvixNativeUI/Core/Extensions/VXObjC.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXObjCTests, ABlockThatReturnsSucceedsAndLeavesTheSlotEmpty) {
  bool ran = false;
  ns::ErrorRef error;
  const std::function<void()> block = [&] { ran = true; };
  // The selector form splits the result in two, a bool for success and the error slot, which must
  // stay null here.
  EXPECT_TRUE(objc::sendWithError<bool>(objc::getClass("VXObjC"), "catch:error:", error, block));
  EXPECT_TRUE(ran);
  EXPECT_EQ(error, nullptr);
}

TEST(VXObjCTests, APlatformExceptionBecomesAnError) {
  const auto result = VXObjC::catchException(
      [] { throw ns::Exception("NSInvalidArgumentException", "bad argument", objc::Dictionary{{"key", "value"}}); });
  ASSERT_FALSE(result);
  const auto& error = result.error();
  EXPECT_EQ(error->domain(), "NSInvalidArgumentException");
  EXPECT_EQ(error->code(), 0);
  // The exception's own entries must survive next to the description that is added.
  EXPECT_EQ(*error->userInfo().at("key").string(), "value");
  EXPECT_EQ(error->localizedDescription(), "bad argument");  // the reason is kept so the error says what happened
}

TEST(VXObjCTests, AnExplicitDescriptionInTheExceptionIsKept) {
  const auto result = VXObjC::catchException(
      [] { throw ns::Exception("Named", "reason", objc::Dictionary{{ns::LocalizedDescriptionKey, "own"}}); });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error()->localizedDescription(), "own");
  // A single entry shows that the reason was not stored beside the description already present.
  EXPECT_EQ(result.error()->userInfo().size(), 1u);
}

TEST(VXObjCTests, OtherExceptionsPassThrough) {
  // std::runtime_error does not match the handler for ns::Exception, so it leaves the call
  // unchanged.
  EXPECT_THROW((void)VXObjC::catchException([] { throw std::runtime_error("not a platform exception"); }),
               std::runtime_error);
}

}  // namespace
