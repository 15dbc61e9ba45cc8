/*
 * Checks what a menu item leaves in the user defaults and what a second item with the same
 * identifier makes of it. The fixture keeps the store in a temporary folder, so the direct tests
 * stay away from the standard defaults; the last test goes through the runtime's selectors
 * instead.
 */
#include "CorvixNativeApi/SmallClasses/HVConnectWithOptionsMenuItem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

class HVConnectWithOptionsMenuItemTests : public ::testing::Test {
 protected:
  // Each call asks for the same domain in the same folder, so a value written through one result
  // has to be visible through the next.
  objc::Ref<ns::UserDefaults> defaults() const { return ns::UserDefaults::make("com.example.menu", folder.path()); }
  objc::Value stored(const std::string& identifier) const {
    return defaults()->objectForKey("ConnectWithOptions_Item_" + identifier);
  }
  objc::Ref<HVConnectWithOptionsMenuItem> item(const std::optional<std::string>& identifier, std::int64_t defaultState) {
    return HVConnectWithOptionsMenuItem::make("Title", "prop", identifier, defaultState, defaults());
  }

  TemporaryFolder folder;
};

// Each row gives the default, the state set, the boolean expected in the store (none when the
// entry must be absent) and the state a new item starts with.
TEST_F(HVConnectWithOptionsMenuItemTests, OnlyAStateOtherThanTheDefaultIsStored) {
  const struct {
    const char* name;
    std::int64_t defaultState, set;
    std::optional<bool> storedValue;
    std::int64_t reread;
  } cases[] = {
      {"default off, left off", 0, 0, std::nullopt, 0},
      {"default on, switched off", 1, 0, false, 0},
      {"default on, switched on again", 1, 1, std::nullopt, 1},
      {"default off, switched on", 0, 1, true, 1},
      {"mixed with a default of off", 0, -1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto first = item("id", c.defaultState);
    EXPECT_EQ(first->state(), c.defaultState);
    first->setState(c.set);
    EXPECT_EQ(first->state(), c.set);
    const objc::Value value = stored("id");
    if (c.storedValue) {
      ASSERT_TRUE(value.isBoolean());
      EXPECT_EQ(value.boolValue(), *c.storedValue);
    } else {
      EXPECT_TRUE(value.isNil());
    }
    // A new item shows what was really remembered: in the mixed row the first item still reports
    // -1, but this one starts at 0.
    EXPECT_EQ(item("id", c.defaultState)->state(), c.reread);
    // The rows share one identifier. Without this, the false left by the second row would make the
    // third row's item start at 0 instead of its default 1.
    defaults()->removeObjectForKey("ConnectWithOptions_Item_id");
  }
}

// A missing and an empty identifier must behave alike. Setting 1 over a default of 0 is a change
// that would be stored if there were a key for it.
TEST_F(HVConnectWithOptionsMenuItemTests, WithoutAnIdentifierTheDefaultsAreNeverTouched) {
  for (const std::optional<std::string>& identifier : {std::optional<std::string>(), std::optional<std::string>("")}) {
    auto menuItem = item(identifier, 0);
    menuItem->setState(1);
    EXPECT_EQ(menuItem->state(), 1);
    // A stored boolean reads back as 0 or 1, so -1 can only be the default that was passed in.
    EXPECT_EQ(HVConnectWithOptionsMenuItem::stateFromUserDefaults(identifier, -1, *defaults()), -1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(HVConnectWithOptionsMenuItemTests, TheItemIsAMenuItemReachedBySelector) {
  const objc::Value cls(&objc::requireClass("HVConnectWithOptionsMenuItem"));
  // This item uses the standard user defaults, and the nil identifier keeps the setState: below
  // from writing to them.
  const objc::Value menuItem =
      objc::send(cls, "connectWithOptionsMenuItemWithTitle:propertyName:identifier:", "Go", "speed", objc::Value());
  EXPECT_TRUE(objc::isKindOfClass(menuItem, objc::requireClass("NSMenuItem")));
  EXPECT_EQ(objc::send<std::string>(menuItem, "title"), "Go");
  EXPECT_TRUE(objc::send(menuItem, "action").isNil());
  EXPECT_EQ(objc::send<std::string>(menuItem, "propertyName"), "speed");
  EXPECT_EQ(objc::send<std::int64_t>(menuItem, "defaultState"), 0);
  // The property name lives in the represented object, so replacing that with a number makes the
  // name read as "".
  objc::send(menuItem, "setRepresentedObject:", 42);
  EXPECT_EQ(objc::send<std::string>(menuItem, "propertyName"), "");
  // The platform's setter reaches the override, which keeps the state.
  objc::send(menuItem, "setState:", 1);
  EXPECT_EQ(objc::send<std::int64_t>(menuItem, "state"), 1);
}

}  // namespace
