/*
 * Checks what a state-preserving menu item shows and what it leaves in its container. The fixture
 * backs items with user defaults in a temporary folder, and making a second item over the same key
 * stands in for the next run of the program. Further tests use an in-memory container, where the
 * default is written as well, and one that fails on purpose. The last ones go through the
 * Objective-C runtime to reach the registered initialisers.
 */
#include "CorvixNativeUI/UI/Generic/VXStatePreservingMenuItem.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using ns::ControlState::mixed;
using ns::ControlState::off;
using ns::ControlState::on;

class VXStatePreservingMenuItemTests : public ::testing::Test {
 protected:
  // Without a container argument the item uses the fixture's user defaults. The key is fixed, so
  // items made one after another share a stored value.
  objc::Ref<VXStatePreservingMenuItem> item(std::int64_t defaultState, const objc::Ref<VXDataContainer>& container = {}) {
    return VXStatePreservingMenuItem::make("Show hidden", "toggle:", "", container ? container : defaultsContainer_,
                                           "ShowHidden", defaultState);
  }
  // Reads the raw object past the item, which lets a test tell a missing key from a stored false.
  objc::Value stored() const { return defaults_->objectForKey("ShowHidden"); }

  // Declared first because the defaults below take its path, and members are destroyed in reverse
  // order, so the folder outlives them.
  TemporaryFolder folder_;
  objc::Ref<ns::UserDefaults> defaults_ = ns::UserDefaults::make("com.example.menus", folder_.path());
  objc::Ref<VXDataContainer> defaultsContainer_ = VXUserDefaultsDataStore::make(defaults_)->container();
};

TEST_F(VXStatePreservingMenuItemTests, OverTheUserDefaultsOnlyAStateOtherThanTheDefaultIsStored) {
  const auto offByDefault = item(off);
  EXPECT_EQ(offByDefault->state(), off);
  offByDefault->setState(on);
  EXPECT_TRUE(stored().isNumber() && stored().boolValue());
  offByDefault->setState(off);
  EXPECT_TRUE(stored().isNil()) << "the default removes the key";

  const auto onByDefault = item(on);
  EXPECT_EQ(onByDefault->state(), on) << "a fresh item shows its default";
  // Sent by selector, this must reach the same override as a direct C++ call and store the value.
  objc::send(onByDefault, "setState:", off);
  EXPECT_TRUE(stored().isNumber() && !stored().boolValue());
  EXPECT_EQ(item(on)->state(), off) << "read back in the next run";

  onByDefault->setState(mixed);
  EXPECT_TRUE(stored().boolValue()) << "mixed is not the default: stored, as YES";
  // This item starts as on from the stored true; setting mixed writes true again because mixed
  // differs from its default of off.
  item(off)->setState(mixed);
  EXPECT_TRUE(stored().boolValue());
  EXPECT_EQ(item(off)->state(), on) << "mixed reads back as on";

  // A stored value equal to the default is removed on creation.
  defaults_->setBool(true, "ShowHidden");
  // The item reads true, shows on, and its first write finds the default, so the key is removed.
  EXPECT_EQ(item(on)->state(), on);
  EXPECT_TRUE(stored().isNil());
}

TEST_F(VXStatePreservingMenuItemTests, UnreadableValuesGiveTheDefaultAndRestoringForgetsTheStoredState) {
  // The key exists but holds a string, so the Boolean read yields nothing and the item falls back
  // to its default.
  ASSERT_TRUE(defaults_->setObject(objc::Value("yes please"), "ShowHidden"));
  EXPECT_EQ(item(on)->state(), on) << "a string is no Boolean";

  const auto shown = item(off);
  shown->setState(on);
  objc::send(shown, "restoreDefaultState");
  EXPECT_TRUE(stored().isNil());
  EXPECT_EQ(shown->state(), off);
}

TEST_F(VXStatePreservingMenuItemTests, OtherContainersGetEveryStateWrittenAndKeepItOnRestore) {
  const auto container = InMemoryDataContainer::make();
  // The empty container gives no value, so the item takes on and writes true; removing defaults
  // applies to user defaults only.
  const auto fresh = item(on, container);
  EXPECT_EQ(container->boolValue("ShowHidden"), true) << "the default is written for a missing value";
  fresh->setState(off);
  EXPECT_EQ(container->boolValue("ShowHidden"), false);
  // Nothing is removed from this container: false is read back, shown as off and written again,
  // although the default is on.
  fresh->restoreDefaultState();
  EXPECT_EQ(fresh->state(), off) << "re-read, and left in place";

  // Changing key, container or default later neither reads nor writes.
  const auto other = InMemoryDataContainer::make();
  fresh->setDataContainer(other);
  fresh->setDataKey("Elsewhere");
  fresh->setDefaultState(mixed);
  EXPECT_EQ(fresh->state(), off);
  // An optional tests false when it holds no value, so this proves that nothing was written, not
  // that false was.
  EXPECT_FALSE(other->boolValue("Elsewhere"));
  fresh->setDataContainer(nullptr);
  fresh->setDataKey(std::nullopt);
  EXPECT_EQ(fresh->dataContainer(), other);
  EXPECT_EQ(fresh->dataKey(), "Elsewhere");

  // Read and write failures are the container's affair: the default shows, nothing escapes.
  const auto failing = InMemoryDataContainer::make();
  // The failed read yields the default, and a failed write later does not undo the state the item
  // shows.
  failing->failKey("ShowHidden", vx_errorWithDescription("disk on fire"));
  const auto brave = item(on, failing);
  EXPECT_EQ(brave->state(), on);
  brave->setState(off);
  EXPECT_EQ(brave->state(), off);
}

TEST_F(VXStatePreservingMenuItemTests, TheRuntimeMakesItWithItsOneInitialiser) {
  // The action is nil here, which the initialiser accepts; a nil container or key would make it
  // return nil.
  const auto made = objc::send<objc::Ref<VXStatePreservingMenuItem>>(
      objc::getClass("VXStatePreservingMenuItem"), "initWithTitle:action:keyEquivalent:dataContainer:dataKey:defaultState:",
      "Show hidden", objc::Value(), "", defaultsContainer_, "ShowHidden", on);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->title(), "Show hidden");
  EXPECT_EQ(objc::send<std::int64_t>(made, "state"), on);
  EXPECT_EQ(objc::send<std::int64_t>(made, "defaultState"), on);
  EXPECT_EQ(objc::send<std::string>(made, "dataKey"), "ShowHidden");
  EXPECT_FALSE(VXStatePreservingMenuItem::make("x", std::nullopt, "", nullptr, "ShowHidden", on));
}

TEST(VXStatePreservingMenuItemDeathTests, TheUnsupportedInitialisersStopTheProgram) {
  const objc::Value cls(objc::getClass("VXStatePreservingMenuItem"));
  // The statement runs in a child process and its error output is matched as a regular expression,
  // hence the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "initWithTitle:action:keyEquivalent:", "x", objc::Value(), ""),
               "init\\(title:action:keyEquivalent:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
}

}  // namespace
