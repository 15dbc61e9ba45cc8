/*
 * Pins down the identity rules of the string identifiers and the error objects. The first two
 * tests check that an identifier class has one shared empty value, reachable natively and by
 * selector, while equality goes by raw value, even across classes. The last two check that the
 * named errors stay the same object from call to call, whereas the generic error is made anew.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CorvixNativeUI/Data/VXDataContainerErrors.h"
#include "CorvixNativeUI/Data/VXDataContextType.h"
#include "CorvixNativeUI/Data/VXDataKind.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Data/VXDataStoreErrors.h"
#include "CorvixNativeUI/Data/VXDataType.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXDataIdentifiersTests, EachClassHasOneSharedEmptyNone) {
  const struct {
    const char* name;
    objc::Value none;
  } cases[] = {{"VXDataKind", VXDataKind::none()},
               {"VXDataType", VXDataType::none()},
               {"VXDataContextType", VXDataContextType::none()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Finding the class by its runtime name also proves that its registration has run.
    const objc::Class& cls = objc::requireClass(c.name);
    EXPECT_EQ(cls.superclass(), &objc::requireClass("VXStringWrapper"));
    const objc::Value none = objc::send(&cls, "none");
    EXPECT_TRUE(identical(none, objc::send(&cls, "none")));
    EXPECT_TRUE(identical(none, c.none));  // the native and the runtime name reach one object
    EXPECT_EQ(objc::send<std::string>(none, "rawValue"), "");
    EXPECT_TRUE(objc::send<bool>(none, "isEmpty"));

    // A second empty identifier is a separate object, so its equality with none below can come
    // only from the raw value.
    const objc::Value empty = objc::send(&cls, "initWithRawValue:", "");
    EXPECT_EQ(objc::classOf(empty), &cls);
    EXPECT_FALSE(identical(empty, none));
    EXPECT_TRUE(objc::send<bool>(empty, "isEqual:", none));
    // Rules out an isEqual: that answers yes to everything.
    EXPECT_FALSE(objc::send<bool>(objc::send(&cls, "initWithRawValue:", "x"), "isEqual:", none));
  }
}

TEST(VXDataIdentifiersTests, IdentifiersOfDifferentClassesCompareByRawValue) {
  const auto kind = VXDataKind::make("Document");
  const auto type = VXDataType::make("Document");
  EXPECT_TRUE(kind->isEqual(type));
  EXPECT_TRUE(type->isEqual(kind));
  // Equal objects must hash alike, or a hashed collection could hold both as different keys.
  EXPECT_EQ(kind->hash(), type->hash());
  EXPECT_EQ(kind->description(), "Document");
  EXPECT_FALSE(kind->isEqual(VXDataContextType::make("Folder")));
}

TEST(VXDataIdentifiersTests, SharedErrorsAreOneObjectEachWithTheirMessage) {
  const struct {
    // Holds the function and not its result, so that the loop can call it twice and compare the
    // two objects.
    std::function<const ns::ErrorRef&()> error;
    const char* message;
  } cases[] = {
      {VXDataContainerErrors::valueNilError, "The value for the specified key was nil"},
      {VXDataContainerErrors::valueConversionError, "Failed to convert the value to the specified type"},
      {VXDataStoreErrors::dataContainerNotFoundError, "dataContainer was not found"},
      {VXDataPropertyAccessorErrors::dataContainerNilError, "dataContainer is nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ns::ErrorRef& error = c.error();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error, c.error());
    EXPECT_EQ(error->localizedDescription(), c.message);
    EXPECT_EQ(error->code(), 0);
    EXPECT_EQ(error->domain(), vx_frameworkErrorDomain());
    EXPECT_EQ(error->underlyingError(), nullptr);
  }
}

TEST(VXDataIdentifiersTests, TheGenericErrorIsNewEachTimeAndNoneOfTheShared) {
  // Stays alive through the comparison below, so the second error cannot be given the same
  // address.
  const ns::ErrorRef first = VXDataContainerErrors::missingError();
  EXPECT_NE(first, VXDataContainerErrors::missingError());
  EXPECT_NE(first->localizedDescription(), VXDataContainerErrors::valueNilError()->localizedDescription());
  // A given error passes through orMissing unchanged; null is replaced by a real error, so a
  // failure always carries one.
  EXPECT_EQ(VXDataContainerErrors::orMissing(VXDataContainerErrors::valueNilError()),
            VXDataContainerErrors::valueNilError());
  EXPECT_NE(VXDataContainerErrors::orMissing(nullptr), nullptr);
}

}  // namespace
