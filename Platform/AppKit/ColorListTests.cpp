/*
 * Checks the order and replacement of keys, the locked system list, and the same operations
 * through selectors. Colours are mostly compared by pointer, since a list hands back the object it
 * was given.
 */
#include "Platform/AppKit/ColorList.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(ColorListTests, KeysKeepTheirFirstPlace) {
  const auto list = ColorList::make("Mine");
  list->setColor(Color::red(), "b");
  list->setColor(Color::black(), "a");
  // The second colour for b replaces the first in place, so b still comes before a.
  list->setColor(Color::white(), "b");
  EXPECT_EQ(list->allKeys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(list->colorWithKey("b"), Color::white());
  EXPECT_EQ(list->colorWithKey("c"), nullptr);
  // The refused colour must not leave an entry behind; the count stays at two.
  EXPECT_THROW(list->setColor(nullptr, "c"), Exception);
  EXPECT_EQ(list->allKeys().size(), 2u);
}

TEST(ColorListTests, TheSystemListHoldsTheCatalogsDynamicColoursAndCannotBeEdited) {
  const auto& lists = ColorList::availableColorLists();
  ASSERT_EQ(lists.size(), 1u);
  // The same vector on each call, not merely an equal one.
  EXPECT_EQ(&lists, &ColorList::availableColorLists());
  const auto& system = lists.front();
  EXPECT_EQ(system->name(), "System");
  EXPECT_EQ(system->allKeys(), Color::systemColorNames());
  EXPECT_EQ(system->colorWithKey("controlAccentColor"), Color::system("controlAccentColor"));
  EXPECT_FALSE(system->isEditable());
  try {
    // The key already exists here, so this shows that replacing is refused as well as adding; the
    // lookup further down confirms that the old colour is still there.
    system->setColor(Color::red(), "labelColor");
    FAIL() << "the system list was edited";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "NSColorListNotEditableException");
  }
  EXPECT_EQ(system->colorWithKey("labelColor"), Color::system("labelColor"));
  EXPECT_EQ(ColorList::named("System"), system);
  EXPECT_EQ(ColorList::named("Apple"), nullptr);
}

TEST(ColorListTests, SelectorForms) {
  const objc::Value cls(&objc::requireClass("NSColorList"));
  const objc::Value list = objc::send(objc::send(cls, "alloc"), "initWithName:", "Mine");
  objc::send(list, "setColor:forKey:", objc::Value(Color::red()), "Red");
  EXPECT_EQ(objc::send<std::string>(list, "name"), "Mine");
  EXPECT_EQ(objc::send(list, "allKeys").array()->size(), 1u);
  EXPECT_TRUE(objc::identical(objc::send(list, "colorWithKey:", "Red"), objc::Value(Color::red())));
  EXPECT_EQ(objc::send(cls, "availableColorLists").array()->size(), 1u);
}

}  // namespace
}  // namespace ns
