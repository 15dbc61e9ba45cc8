/*
 * Tests the managed object, type, property and null proxies against a fake managed object. A
 * typical test adds properties to the fake, looks one up through its proxy's type, reads it with
 * get and unwraps the result with objcValue. These two steps can fail separately, so the tests
 * check at which one a null or an error comes out. The last tests send selectors and query the
 * runtime about registration directly.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETNullObject.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/FakeDotNETObject.h"

namespace {

using objc::Ref;
using objc::Value;

// The class reference from vx_class is released here once the message is sent; the null goes to
// the caller unreleased.
vx_value* platformNull() {
  vx_value* cls = vx_class("NSNull");
  vx_value* null = vx_send(cls, "null", nullptr, 0, nullptr);
  vx_release(cls);
  return null;
}

// Gives an empty reference when no property has exactly that name, so a test that dereferences the
// result at once must have added the property.
Ref<VXDotNETPropertyProtocol> propertyOf(const FakeDotNETObject& fake, const std::string& name) {
  return fake.proxy()->type()->property(name);
}

TEST(VXDotNETProtocolsTests, AManagedObjectMadeInCIsReadThroughItsType) {
  FakeDotNETObject fake("Plugin", "Corvane.Plugins.Plugin");
  fake.addProperty("Name", vx_string("Mail"));
  fake.addProperty("Count", vx_int(3));
  const Ref<VXDotNETTypeProtocol> type = fake.proxy()->type();
  ASSERT_TRUE(type);
  EXPECT_EQ(type->name(), "Plugin");
  EXPECT_EQ(type->fullName(), "Corvane.Plugins.Plugin");
  EXPECT_EQ(type->propertyNames(), (std::vector<std::string>{"Name", "Count"}));
  ASSERT_EQ(type->properties().size(), 2u);

  const auto name = type->property("Name");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->name(), "Name");
  EXPECT_TRUE(name->canRead());
  EXPECT_TRUE(name->canWrite());
  EXPECT_EQ(name->type()->fullName(), "System.Object");
  const auto object = name->get(fake.proxy());
  // Checks two things: the read succeeded, and it gave an object rather than the managed null.
  ASSERT_TRUE(object && *object);
  const auto value = (*object)->objcValue();
  ASSERT_TRUE(value);
  EXPECT_TRUE(identical(*value, Value("Mail")));
}

TEST(VXDotNETProtocolsTests, PropertyLookUpIsExactAndTakesTheFirstMatch) {
  FakeDotNETObject fake;
  fake.addProperty("Title", vx_string("first"));
  fake.addProperty("Title", vx_string("second"));
  // With two properties called Title the look-up must stop at the first; a changed case, a prefix
  // and an empty name must find nothing.
  const auto title = propertyOf(fake, "Title");
  ASSERT_TRUE(title);
  EXPECT_TRUE(identical(*(*title->get(fake.proxy()))->objcValue(), Value("first")));
  EXPECT_FALSE(propertyOf(fake, "title"));
  EXPECT_FALSE(propertyOf(fake, "Titl"));
  EXPECT_FALSE(propertyOf(fake, ""));

  const FakeDotNETObject empty;
  EXPECT_FALSE(propertyOf(empty, "Title"));
}

TEST(VXDotNETProtocolsTests, OnlyTheSharedNullObjectReadsAsNothing) {
  FakeDotNETObject fake;
  fake.addNullProperty("Shared");
  vx_value* nullClass = vx_class("VXDotNETNullObject");
  // Makes a second VXDotNETNullObject that is not the shared one, so get has to treat it as an
  // ordinary object.
  fake.addObjectProperty("Separate", vx_send(nullClass, "new", nullptr, 0, nullptr));
  vx_release(nullClass);

  const auto shared = propertyOf(fake, "Shared")->get(fake.proxy());
  // The Result is a success, yet the reference inside it is empty: that is how the managed null
  // reads.
  ASSERT_TRUE(shared);
  EXPECT_FALSE(*shared);

  const auto separate = propertyOf(fake, "Separate")->get(fake.proxy());
  ASSERT_TRUE(separate && *separate);
  // The separate null passes through get and becomes nil one step later, where objcValue maps its
  // platform null to nil.
  const auto value = (*separate)->objcValue();
  ASSERT_TRUE(value);
  EXPECT_TRUE(value->isNil());
}

TEST(VXDotNETProtocolsTests, FailedReadsPassTheManagedErrorOnOrAGenericOne) {
  FakeDotNETObject fake;
  fake.addFailingProperty("Reported", FakeDotNETObject::makeError("Managed", 17, "Broken getter"));
  // With no error supplied by the getter, the failure must still carry one, which get makes
  // itself.
  fake.addFailingProperty("Unreported", nullptr);
  // Here get succeeds with an object, and the failure comes from objcValue, which finds nil.
  fake.addProperty("NoValue", nullptr);
  // Unlike NoValue, a platform null is a successful value that reads as nil.
  fake.addProperty("PlatformNull", platformNull());

  const auto reported = propertyOf(fake, "Reported")->get(fake.proxy());
  ASSERT_FALSE(reported);
  EXPECT_EQ(reported.error()->domain(), "Managed");
  EXPECT_EQ(reported.error()->code(), 17);
  EXPECT_EQ(reported.error()->localizedDescription(), "Broken getter");

  const auto unreported = propertyOf(fake, "Unreported")->get(fake.proxy());
  ASSERT_FALSE(unreported);
  EXPECT_TRUE(unreported.error());

  const auto noValue = (*propertyOf(fake, "NoValue")->get(fake.proxy()))->objcValue();
  ASSERT_FALSE(noValue);
  EXPECT_TRUE(noValue.error());

  const auto platform = (*propertyOf(fake, "PlatformNull")->get(fake.proxy()))->objcValue();
  ASSERT_TRUE(platform);
  EXPECT_TRUE(platform->isNil());
}

TEST(VXDotNETProtocolsTests, WritesGoThroughTheManagedProperty) {
  FakeDotNETObject fake;
  fake.addProperty("Name", vx_string("old"));
  fake.addProperty("Locked", vx_string("kept"));
  fake.makeReadOnly("Locked");
  const auto written = FakeDotNETObject::proxyOf(fake.makeValue(vx_string("new")));

  // Shared by both writes, so it must still be empty after the first for the later check to prove
  // that the refused write filled it.
  ns::ErrorRef error;
  EXPECT_TRUE(propertyOf(fake, "Name")->set(written, fake.proxy(), error));
  EXPECT_FALSE(error);
  EXPECT_TRUE(identical(*(*propertyOf(fake, "Name")->get(fake.proxy()))->objcValue(), Value("new")));

  const auto locked = propertyOf(fake, "Locked");
  EXPECT_FALSE(locked->canWrite());
  EXPECT_FALSE(locked->set(written, fake.proxy(), error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "The property cannot be written");
  EXPECT_TRUE(identical(*(*locked->get(fake.proxy()))->objcValue(), Value("kept")));
}

TEST(VXDotNETProtocolsTests, TheNullObjectAsTheManagedProgramSeesIt) {
  const objc::Class* cls = objc::getClass("VXDotNETNullObject");
  ASSERT_TRUE(cls);
  const Value shared = objc::send(cls, "null");
  EXPECT_TRUE(identical(shared, objc::send(cls, "null")));
  EXPECT_TRUE(identical(shared, Value(VXDotNETNullObject::null())));
  EXPECT_TRUE(objc::conformsToProtocol(shared, "VXDotNETObjectProtocol"));
  EXPECT_TRUE(objc::send(shared, "type").isNil());

  ns::ErrorRef error;
  const Value first = objc::sendWithError(shared, "objcValueWithError:", error);
  const Value second = objc::sendWithError(shared, "objcValueWithError:", error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(ns::Null::isNull(first));
  // Each call makes its own platform null, so such a null is recognised by ns::Null::isNull and
  // not by identity.
  EXPECT_FALSE(identical(first, second));

  const Value fresh = objc::send(cls, "new");
  EXPECT_FALSE(identical(fresh, shared));
  EXPECT_TRUE(objc::isKindOfClass(fresh, *cls));
}

TEST(VXDotNETProtocolsTests, TheProtocolsAreRegisteredWithTheirSelectors) {
  // The protocols are looked up by string, so a changed registration name shows up here.
  for (const char* name : {"VXDotNETObjectProtocol", "VXDotNETTypeProtocol", "VXDotNETPropertyProtocol"})
    EXPECT_TRUE(vx_protocol_exists(name)) << name;
  FakeDotNETObject fake;
  EXPECT_TRUE(vx_responds(fake.handle(), "objcValueWithError:"));
  EXPECT_TRUE(vx_conforms(fake.handle(), "VXDotNETObjectProtocol"));
}

}  // namespace
