/*
 * Checks both property wrappers against a fake managed object: binding, live reads, the ways of
 * having no value, exact conversions and the fatal stop of a required value. A test fills a
 * FakeDotNETObject, binds wrappers to its proxy through bindDotNETWrappers or setInstance, and
 * compares what wrappedValue() gives. The fake also records the calls it receives, which shows
 * what binding and reading cost.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXOptionalWrappedDotNETProperty.h"
#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETProperty.h"
#include "testsupport/FakeDotNETObject.h"

namespace {

using objc::Ref;

// A native class over a managed object, as the plug-in classes are built.
class Plugin {
 public:
  // Binding runs in the constructor body, once every wrapper member exists. It goes through
  // instance_ because the parameter has been moved from, and the instance must not be null.
  explicit Plugin(Ref<VXDotNETObjectProtocol> instance) : instance_(std::move(instance)) {
    instance_->bindDotNETWrappers(*this);
  }
  // The list holds addresses of this object's own members; a wrapper left out of it stays unbound.
  VXDotNETWrapperList dotNETWrappers() { return {&name, &version, &summary}; }

  VXWrappedDotNETProperty<std::string> name{"Name"};
  VXWrappedDotNETProperty<std::int32_t> version{"Version"};
  VXOptionalWrappedDotNETProperty<std::string> summary{"Summary"};

 private:
  Ref<VXDotNETObjectProtocol> instance_;
};

class Base {
 public:
  VXDotNETWrapperList dotNETWrappers() { return {&baseName}; }
  VXOptionalWrappedDotNETProperty<std::string> baseName{"Name"};
};

// Inherits dotNETWrappers() but declares none itself, which the binding test expects to count as
// having no wrappers.
class DerivedWithoutWrappers : public Base {};

// Its dotNETWrappers() hides the one in Base instead of extending it, so baseName is not in the
// list.
class DerivedWithWrappers : public Base {
 public:
  VXDotNETWrapperList dotNETWrappers() { return {&ownName}; }
  VXOptionalWrappedDotNETProperty<std::string> ownName{"Name"};
};

// Has no dotNETWrappers() at all; binding it must still compile and leave the field alone.
struct NoWrappers {
  VXOptionalWrappedDotNETProperty<std::string> unlisted{"Name"};
};

// Sends a platform value through the full path of a read, so conversions are tested as a wrapper
// sees them. Callers pass a fresh value and do not release it afterwards.
template <class T>
std::optional<T> readAs(vx_value* objcValue) {
  FakeDotNETObject fake;
  fake.addProperty("P", objcValue);
  VXOptionalWrappedDotNETProperty<T> wrapper("P");
  wrapper.setInstance(fake.proxy());
  return wrapper.wrappedValue();
}

TEST(VXWrappedDotNETPropertyTests, BoundWrappersReadTheManagedObjectLive) {
  FakeDotNETObject fake;
  fake.addProperty("Name", vx_string("Mail"));
  fake.addProperty("Version", vx_int(7));
  fake.addNullProperty("Summary");
  const Plugin plugin(fake.proxy());
  EXPECT_EQ(plugin.name.instance(), fake.proxy());
  EXPECT_EQ(plugin.name.name(), "Name");
  EXPECT_EQ(plugin.name.wrappedValue(), "Mail");
  EXPECT_EQ(plugin.version.wrappedValue(), 7);
  EXPECT_EQ(plugin.summary.wrappedValue(), std::nullopt);

  ns::ErrorRef error;
  const auto written = FakeDotNETObject::proxyOf(fake.makeValue(vx_string("Mail 2")));
  // The wrappers can only read, so the change is written through the property itself. The already
  // bound plugin must then show the new text, which a cached value would not.
  ASSERT_TRUE(fake.proxy()->type()->property("Name")->set(written, fake.proxy(), error));
  EXPECT_EQ(plugin.name.wrappedValue(), "Mail 2");
}

TEST(VXWrappedDotNETPropertyTests, EachReadAsksTheManagedProgramAgain) {
  FakeDotNETObject fake;
  fake.addProperty("Name", vx_string("Mail"));
  const Plugin plugin(fake.proxy());
  EXPECT_TRUE(fake.calls().empty());  // binding makes no call
  (void)plugin.name.wrappedValue();
  // The lookup asks for the type, its properties and the name of each candidate up to the match,
  // then come the read and the conversion. With one property on the fake, the name is asked for
  // once.
  const std::vector<std::string> oneRead{"type", "properties", "name", "getWithTargetObject:error:", "objcValueWithError:"};
  EXPECT_EQ(fake.calls(), oneRead);
  (void)plugin.name.wrappedValue();
  // The second read repeats all five calls, giving ten; a lookup kept from the first would give
  // fewer.
  EXPECT_EQ(fake.calls().size(), 2 * oneRead.size());
}

TEST(VXWrappedDotNETPropertyTests, OnlyTheOwnersOwnWrappersAreBound) {
  FakeDotNETObject fake, other;
  const auto proxy = fake.proxy();

  NoWrappers none;
  proxy->bindDotNETWrappers(none);
  EXPECT_FALSE(none.unlisted.instance());

  DerivedWithoutWrappers inheritsOnly;
  proxy->bindDotNETWrappers(inheritsOnly);
  EXPECT_FALSE(inheritsOnly.baseName.instance());

  DerivedWithWrappers derived;
  proxy->bindDotNETWrappers(derived);
  EXPECT_EQ(derived.ownName.instance(), proxy);
  EXPECT_FALSE(derived.baseName.instance());

  // Binding again replaces the earlier instance, so a wrapper follows the last object it was bound
  // to.
  other.proxy()->bindDotNETWrappers(derived);
  EXPECT_EQ(derived.ownName.instance(), other.proxy());
  EXPECT_TRUE(fake.calls().empty());
}

TEST(VXWrappedDotNETPropertyTests, EveryWayOfHavingNoValueReadsAsNothing) {
  FakeDotNETObject fake;
  fake.addProperty("Name", vx_string("Mail"));
  fake.addFailingProperty("Broken", FakeDotNETObject::makeError("Managed", 1, "Getter threw"));
  fake.addProperty("NoValue", nullptr);
  // The class reference is needed only to obtain the null object and is released right after the
  // send.
  vx_value* nsnullClass = vx_class("NSNull");
  fake.addProperty("PlatformNull", vx_send(nsnullClass, "null", nullptr, 0, nullptr));
  vx_release(nsnullClass);
  fake.addNullProperty("ManagedNull");
  fake.addProperty("Number", vx_int(5));

  // The first entry differs from the existing "Name" only in case, and the last holds a number
  // where text is wanted.
  for (const char* name : {"name", "Missing", "Broken", "NoValue", "PlatformNull", "ManagedNull", "Number"}) {
    VXOptionalWrappedDotNETProperty<std::string> wrapper(name);
    // Before setInstance the instance is null, so the read ends at its first check whatever the
    // name.
    EXPECT_EQ(wrapper.wrappedValue(), std::nullopt) << "unbound";
    wrapper.setInstance(fake.proxy());
    EXPECT_EQ(wrapper.wrappedValue(), std::nullopt) << name;
  }

  // Shows that the same fake does deliver text for the right name, so the empty results above come
  // from their own causes. Removing the type then empties a wrapper that worked a moment ago.
  VXOptionalWrappedDotNETProperty<std::string> name("Name");
  name.setInstance(fake.proxy());
  EXPECT_EQ(name.wrappedValue(), "Mail");
  fake.removeType();
  EXPECT_EQ(name.wrappedValue(), std::nullopt);
}

TEST(VXWrappedDotNETPropertyTests, NumbersBecomeBooleansAndIntegersOnlyWhenExact) {
  struct BoolCase {
    vx_value* value;
    std::optional<bool> expected;
  };
  // Numbers pass through the int conversion first: 2 and -1 convert but are neither 0 nor 1, while
  // 0.5 already fails there for not being whole.
  for (auto& [value, expected] : std::vector<BoolCase>{{vx_bool(1), true}, {vx_bool(0), false}, {vx_int(1), true},
                                                        {vx_uint(0), false}, {vx_double(1.0), true}, {vx_int(2), {}},
                                                        {vx_int(-1), {}}, {vx_double(0.5), {}}, {vx_string("true"), {}}})
    EXPECT_EQ(readAs<bool>(value), expected);

  constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
  constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
  struct IntCase {
    vx_value* value;
    std::optional<std::int32_t> expected;
  };
  // For a 32-bit integer the limit for doubles is 2^31, so 2147483648.0 is refused as equal to it,
  // while -3.0 is whole and in range.
  for (auto& [value, expected] : std::vector<IntCase>{{vx_int(42), 42},
                                                      {vx_int(int32Max), int32Max},
                                                      {vx_int(int32Min), int32Min},
                                                      {vx_int(std::int64_t{int32Max} + 1), {}},
                                                      {vx_int(std::int64_t{1} << 40), {}},
                                                      {vx_uint(std::numeric_limits<std::uint64_t>::max()), {}},
                                                      {vx_uint(9), 9},
                                                      {vx_double(-3.0), -3},
                                                      {vx_double(3.5), {}},
                                                      {vx_double(2147483648.0), {}},
                                                      {vx_double(std::numeric_limits<double>::infinity()), {}},
                                                      {vx_bool(1), 1},
                                                      {vx_string("42"), {}}})
    EXPECT_EQ(readAs<std::int32_t>(value), expected);

  EXPECT_EQ(readAs<std::uint64_t>(vx_int(-1)), std::nullopt);
  EXPECT_EQ(readAs<std::int64_t>(vx_uint(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
  EXPECT_EQ(readAs<double>(vx_int(3)), 3.0);
  // 2^53 + 1 rounds to 2^53 as a double, and converting that back gives a different integer, so
  // the value is refused.
  EXPECT_EQ(readAs<double>(vx_int((std::int64_t{1} << 53) + 1)), std::nullopt);
  EXPECT_EQ(readAs<double>(vx_double(2.5)), 2.5);
  // 0.1 changes when narrowed to float and widened again, whereas 0.5 is a power of two and
  // survives. 1e300 is refused by the range check, before the cast.
  EXPECT_EQ(readAs<float>(vx_double(0.1)), std::nullopt);
  EXPECT_EQ(readAs<float>(vx_double(1e300)), std::nullopt);
  EXPECT_EQ(readAs<float>(vx_double(0.5)), 0.5f);
}

TEST(VXWrappedDotNETPropertyTests, OtherTypesConvertByTheValuesOwnType) {
  const auto uuid = ns::UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(readAs<ns::UUID>(vx_uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")), uuid);
  // Text that reads as a UUID is still text; only map keys are parsed into identifiers.
  EXPECT_EQ(readAs<ns::UUID>(vx_string("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")), std::nullopt);
  EXPECT_EQ(readAs<std::string>(vx_uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")), std::nullopt);

  vx_value* a = vx_string("a");
  vx_value* b = vx_string("b");
  vx_value* one = vx_int(1);
  vx_value* texts[] = {a, b};
  vx_value* mixed[] = {a, one};
  EXPECT_EQ(readAs<std::vector<std::string>>(vx_array(texts, 2)), (std::vector<std::string>{"a", "b"}));
  // One number among the texts makes the whole list nothing, not a shorter list.
  EXPECT_EQ(readAs<std::vector<std::string>>(vx_array(mixed, 2)), std::nullopt);
  // An empty array is a value: the result is an empty list, distinct from nothing.
  EXPECT_EQ(readAs<std::vector<std::string>>(vx_array(nullptr, 0)), std::vector<std::string>{});
  const char* keys[] = {"x", "y"};
  vx_value* numbers[] = {one, one};
  EXPECT_EQ((readAs<std::map<std::string, std::int32_t>>(vx_dictionary(keys, numbers, 2))),
            (std::map<std::string, std::int32_t>{{"x", 1}, {"y", 1}}));
  EXPECT_EQ((readAs<std::map<std::string, std::int32_t>>(vx_dictionary(keys, mixed, 2))), std::nullopt);
  // These values are shared by several containers above, so they are released once here, after the
  // last use.
  for (vx_value* v : {a, b, one}) vx_release(v);

  // A list of managed objects reaches native code through the object protocol.
  FakeDotNETObject element;
  element.addProperty("Name", vx_string("Inner"));
  vx_value* elements[] = {element.handle()};
  const auto objects = readAs<std::vector<Ref<VXDotNETObjectProtocol>>>(vx_array(elements, 1));
  // Must stop the test on failure, because the lines below dereference the result.
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 1u);
  VXWrappedDotNETProperty<std::string> inner("Name");
  inner.setInstance(objects->front());
  EXPECT_EQ(inner.wrappedValue(), "Inner");
}

// Covers three causes of the same stop: an unbound wrapper, a managed null and a value of another
// type. The number 1 is not turned into the text "1".
TEST(VXWrappedDotNETPropertyDeathTests, AMissingRequiredValueStopsTheProgram) {
  const VXWrappedDotNETProperty<std::string> unbound("Name");
  EXPECT_DEATH((void)unbound.wrappedValue(),
               "VXWrappedDotNETProperty: the managed property \"Name\" has no value of the declared type");

  FakeDotNETObject fake;
  fake.addProperty("Name", vx_string("Mail"));
  fake.addNullProperty("Version");
  fake.addProperty("Summary", vx_int(1));
  const Plugin plugin(fake.proxy());
  EXPECT_DEATH((void)plugin.version.wrappedValue(), "managed property \"Version\" has no value");
  VXWrappedDotNETProperty<std::string> wrongType("Summary");
  wrongType.setInstance(fake.proxy());
  EXPECT_DEATH((void)wrongType.wrappedValue(), "managed property \"Summary\" has no value");
}

}  // namespace
