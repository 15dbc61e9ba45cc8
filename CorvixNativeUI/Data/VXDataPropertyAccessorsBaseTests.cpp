/*
 * Checks how an accessor built on Base behaves over the life of its container. TestAccessor
 * supplies typed getters and setters that go through withDataContainer, which locks the weak
 * reference, runs the operation and returns its result. The tests cover forwarding, a container
 * that has been freed, one that is replaced, and a foreign object behind an adapter. Ownership
 * matters throughout: the local variables in the tests keep the containers alive, not the
 * accessors.
 */
#include "CorvixNativeUI/Data/VXDataPropertyAccessorsBase.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// An accessor as the document schema declares them: plain getters and setters over fixed keys.
class TestAccessor final : public VXDataPropertyAccessors::Base {
 public:
  using Base::Base;
  ns::Result<std::string> name() const {
    // The lambda returns the container's own result type, so a value or an error passes through
    // unchanged.
    return withDataContainer([](VXDataContainer& c) { return c.string("Name"); });
  }
  ns::Result<void> setName(const std::string& value) const {
    // Capturing by reference is enough, because withDataContainer runs the lambda before it
    // returns.
    return withDataContainer([&](VXDataContainer& c) { return c.setString(value, "Name"); });
  }
  ns::Result<std::int32_t> port() const {
    return withDataContainer([](VXDataContainer& c) { return c.int32Value("Port"); });
  }
};
// Checked at compile time: an accessor class must be constructible from a container alone, which
// the inherited constructors provide.
static_assert(VXDataPropertyAccessorClass<TestAccessor>);
static_assert(VXDataPropertyAccessorClass<VXDataPropertyAccessors::Base>);

TEST(VXDataPropertyAccessorsBaseTests, AnAccessorForwardsToItsContainer) {
  const auto container = InMemoryDataContainer::make();
  const TestAccessor accessor(container);
  EXPECT_EQ(accessor.dataContainer(), container);
  ASSERT_TRUE(accessor.setName("Server"));
  EXPECT_EQ(accessor.name(), "Server");
  container->put("Port", 3389);
  EXPECT_EQ(accessor.port(), 3389);

  const auto denied = vx_errorWithDescription("Access denied");
  // From here on the key fails for reading and writing alike, although a name is still stored
  // under it.
  container->failKey("Name", denied);
  EXPECT_EQ(accessor.name().error(), denied);  // the container's own error, not dataContainerNilError
  EXPECT_EQ(accessor.setName("x").error(), denied);
}

TEST(VXDataPropertyAccessorsBaseTests, OnceTheContainerIsFreedEveryOperationFailsWithTheSharedError) {
  auto container = InMemoryDataContainer::make();
  const TestAccessor first(container);
  const TestAccessor second(container);
  // Drops the last strong reference. Both accessors hold the container weakly, so it is freed
  // here.
  container.reset();

  EXPECT_EQ(first.dataContainer(), nullptr);
  // Comparing with the shared object tells a lost container apart from an error that a container
  // returned.
  const ns::ErrorRef& gone = VXDataPropertyAccessorErrors::dataContainerNilError();
  EXPECT_EQ(first.name().error(), gone);
  EXPECT_EQ(first.setName("x").error(), gone);
  EXPECT_EQ(first.port().error(), gone);
  EXPECT_EQ(second.name().error(), gone);

  bool touched = false;
  // Records whether the operation ran at all, which the error alone would not show.
  struct Probe : VXDataPropertyAccessors::Base {
    using Base::Base;
    ns::Result<void> run(bool& touched) const {
      return withDataContainer([&](VXDataContainer&) -> ns::Result<void> {
        touched = true;
        return {};
      });
    }
  };
  // A null container leaves the weak reference empty from the start and ends in the same error as
  // a freed one.
  EXPECT_EQ(Probe(nullptr).run(touched).error(), gone);
  EXPECT_FALSE(touched);
}

TEST(VXDataPropertyAccessorsBaseTests, TheContainerCanBeReplaced) {
  const auto one = InMemoryDataContainer::make();
  const auto two = InMemoryDataContainer::make();
  one->put("Name", "one");
  two->put("Name", "two");
  TestAccessor accessor(one);
  // Container one is still alive, so reading "two" proves that the accessor switched and did not
  // just lose its old container.
  accessor.setDataContainer(two);
  EXPECT_EQ(accessor.name(), "two");
  accessor.setDataContainer(nullptr);
  EXPECT_EQ(accessor.name().error(), VXDataPropertyAccessorErrors::dataContainerNilError());
}

TEST(VXDataPropertyAccessorsBaseTests, AnAccessorOverAForeignContainerWorksUntilTheForeignObjectGoes) {
  // The handler captures this map by reference, so it is declared before the foreign object and
  // outlives it.
  std::map<std::string, objc::Value> values{{"Name", "managed"}};
  auto foreign = objc::ForeignObject::make({"VXDataContainer"}, [&](objc::Selector selector,
                                                                    std::span<const objc::Value> args) -> objc::Value {
    // The key is the first argument. The other selectors get an empty value, which a getter would
    // read as nil.
    if (selector.name() == "stringForKey:error:") return values.at(objc::from<std::string>(args[0]));
    return objc::Value();
  });
  // Only the accessor refers to the adapter: it still works, because the adapter lives with its object.
  const TestAccessor accessor(objc::from<Ref<VXDataContainer>>(objc::Value(foreign)));
  EXPECT_EQ(accessor.name(), "managed");
  // The test held the last reference to the foreign object; the adapter goes with it, and the
  // accessor's weak reference empties.
  foreign.reset();
  EXPECT_EQ(accessor.dataContainer(), nullptr);
  EXPECT_EQ(accessor.name().error(), VXDataPropertyAccessorErrors::dataContainerNilError());
}

}  // namespace
