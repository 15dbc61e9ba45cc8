/*
 * Checks how errors describe themselves, how a nested error is found again, and how the fields
 * read when the error is made and queried through selectors.
 */
#include "Platform/ObjC/Error.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(ErrorTests, DescriptionComesFromTheUserInformationOrAGenericSentence) {
  const auto described = Error::make("D", 3, {{LocalizedDescriptionKey, "went wrong"}});
  EXPECT_EQ(described->localizedDescription(), "went wrong");
  EXPECT_EQ(Error::make("D", 3)->localizedDescription(), "The operation couldn\u2019t be completed. (D error 3.)");
}

TEST(ErrorTests, UnderlyingErrorIsReadFromItsKey) {
  const auto inner = Error::make("Inner", 1);
  const auto outer = Error::make("Outer", 2, {{UnderlyingErrorKey, objc::Value(inner)}});
  // Comparing the shared pointers checks identity: the very same inner object must come back, not
  // an equal copy.
  EXPECT_EQ(outer->underlyingError(), inner);
  EXPECT_EQ(inner->underlyingError(), nullptr);
}

TEST(ErrorTests, TheDescriptionIsThePlatformsPrintedFormWithTheUserInformation) {
  EXPECT_EQ(Error::make("D", 3)->description(), "Error Domain=D Code=3 \"The operation couldn\u2019t be completed. (D error 3.)\"");
  const auto inner = Error::make("Inner", 1, {{LocalizedDescriptionKey, "disk full"}});
  // The entries are listed out of key order on purpose of the expectation below: Path is given
  // before NSUnderlyingError but printed after it, so the text depends on the dictionary iterating
  // in key order.
  const auto outer =
      Error::make("Outer", -2, {{LocalizedDescriptionKey, "save failed"}, {"Path", "/tmp/a"}, {UnderlyingErrorKey, objc::Value(inner)}, {"Tries", 3}});
  EXPECT_EQ(outer->description(),
            "Error Domain=Outer Code=-2 \"save failed\" UserInfo={NSLocalizedDescription=save failed, "
            "NSUnderlyingError={Error Domain=Inner Code=1 \"disk full\" UserInfo={NSLocalizedDescription=disk full}}, "
            "Path=/tmp/a, Tries=3}");
  // Describing the error through a Value has to reach the override in Error; nested errors are
  // printed by that route.
  EXPECT_EQ(objc::description(objc::Value(outer)), outer->description());
}

TEST(ErrorTests, SelectorsReadTheFields) {
  // The nil passed as user information must read back as an empty dictionary.
  const objc::Value error = objc::send(objc::getClass("NSError"), "errorWithDomain:code:userInfo:", "D", -4, objc::Value());
  EXPECT_EQ(objc::send<std::string>(error, "domain"), "D");
  EXPECT_EQ(objc::send<std::int64_t>(error, "code"), -4);
  EXPECT_TRUE(objc::send<objc::Dictionary>(error, "userInfo").empty());
}

}  // namespace
}  // namespace ns
