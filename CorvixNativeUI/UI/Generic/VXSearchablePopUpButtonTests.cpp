/*
 * Checks the search item's place in the menu, the filtering rules and the set-up paths of the
 * button. Most tests share a fixture with a fixed set of entries and compare the list of visible
 * titles before and after a search. Some call the delegate method directly, while one types into
 * the open menu on a virtual clock, so that the controller's delay is covered too.
 */
#include "CorvixNativeUI/UI/Generic/VXSearchablePopUpButton.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Clock.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Titles = std::vector<std::string>;

// The member initialisers build the button and window before the constructor body fills the menu,
// so the search item is already at index 0 when the entries are appended after it.
class VXSearchablePopUpButtonTests : public ::testing::Test {
 protected:
  VXSearchablePopUpButtonTests() {
    for (const char* title : {"Alpha", "beta", "Gamma"}) button->addItemWithTitle(title);
    button->menu()->addItem(ns::MenuItem::separatorItem());
    // An empty title on an ordinary item, next to a separator, tells the two untitled cases of the
    // filter apart.
    button->menu()->addItemWithTitle("", std::nullopt, "");
    window->contentView()->addSubview(button);
  }

  // The titles of the items shown, the search item left out; a separator reads "-".
  Titles shown() const {
    Titles titles;
    for (const auto& item : button->itemArray())
      if (item != button->existingSearchMenuItem() && !item->isHidden())
        titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    return titles;
  }

  // Calls the delegate method as the controller would, which filters at once without the typing
  // delay.
  void search(const std::string& text) {
    button->searchMenuItemViewControllerDidChangeSearchText(button->existingSearchMenuItemViewController(), text);
  }

  // Declared first, so it is constructed before the button and window and destroyed after them.
  UserDriver driver;
  Ref<VXSearchablePopUpButton> button = VXSearchablePopUpButton::make({20, 20, 200, 24});
  Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
};

TEST_F(VXSearchablePopUpButtonTests, TheSearchItemLeadsTheMenuDisabledWithTheControllersView) {
  const auto& item = button->existingSearchMenuItem();
  const auto& controller = button->existingSearchMenuItemViewController();
  ASSERT_NE(item, nullptr);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(button->menu()->itemAtIndex(0), item);
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(item->title(), "");
  EXPECT_EQ(item->action(), std::nullopt);
  EXPECT_EQ(item->view(), controller->view());
  EXPECT_EQ(controller->delegate().get(), static_cast<VXSearchMenuItemViewControllerDelegate*>(button.get()));
}

TEST_F(VXSearchablePopUpButtonTests, TitlesAreMatchedWithoutCaseAndSeparatorsHideWhileSearching) {
  EXPECT_EQ(shown(), (Titles{"Alpha", "beta", "Gamma", "-", ""}));
  // All three names contain an "a" in some case, so only the separator disappears.
  search("A");
  EXPECT_EQ(shown(), (Titles{"Alpha", "beta", "Gamma", ""}));
  search("ET");
  EXPECT_EQ(shown(), (Titles{"beta", ""}));
  search("zzz");
  EXPECT_EQ(shown(), (Titles{""})) << "an empty title that is no separator stays";
  search("");
  EXPECT_EQ(shown(), (Titles{"Alpha", "beta", "Gamma", "-", ""}));
}

TEST_F(VXSearchablePopUpButtonTests, FilteringKeepsSelectionOrderAndStatesAndClearingShowsOwnerHiddenItems) {
  button->selectItemWithTitle("Gamma");
  button->menu()->itemWithTitle("beta")->setState(1);
  // Stands for an item its owner has hidden. The filter keeps no record of that, so clearing the
  // search shows it again.
  button->menu()->itemWithTitle("Alpha")->setHidden(true);
  search("ET");
  EXPECT_EQ(button->titleOfSelectedItem(), "Gamma");
  EXPECT_EQ(button->menu()->itemWithTitle("beta")->state(), 1);
  search("");
  EXPECT_EQ(shown(), (Titles{"Alpha", "beta", "Gamma", "-", ""}));
  // The search item counts: it has index 0, Alpha 1, beta 2 and Gamma 3, the same as before
  // filtering.
  EXPECT_EQ(button->menu()->indexOfItemWithTitle("Gamma"), 3);
  EXPECT_EQ(button->titleOfSelectedItem(), "Gamma");
}

TEST_F(VXSearchablePopUpButtonTests, TypingInTheOpenMenuFiltersAfterThePause) {
  // With virtual time the pause passes only when the test advances the clock, so the list read
  // straight after typing is reliably unfiltered.
  ns::Clock::shared().useVirtualTime(true);
  Titles whileTyping, afterPause;
  // Registered before the click, since the menu is handled while the click runs. The callback only
  // collects the lists and then dismisses the menu; they are compared afterwards.
  driver.whenMenuOpens([&](const Ref<ns::Menu>& menu) {
    driver.typeKeys(button->existingSearchMenuItemViewController()->searchField(), "et");
    whileTyping = shown();
    driver.advanceClock(0.25);
    afterPause = shown();
    UserDriver::dismissMenu(menu);
  });
  button->performClick();
  EXPECT_EQ(whileTyping, (Titles{"Alpha", "beta", "Gamma", "-", ""}));
  EXPECT_EQ(afterPause, (Titles{"beta", ""}));
  EXPECT_EQ(shown(), afterPause) << "closing the menu does not reset the filter";
}

TEST_F(VXSearchablePopUpButtonTests, RemovingAllItemsKeepsTheSearchItemFirst) {
  objc::send(objc::Value(button), "removeAllItems");
  ASSERT_EQ(button->numberOfItems(), 1);
  EXPECT_EQ(button->menu()->itemAtIndex(0), button->existingSearchMenuItem());
  button->addItemWithTitle("Later");
  EXPECT_EQ(button->menu()->itemAtIndex(0), button->existingSearchMenuItem());
  EXPECT_EQ(button->menu()->itemAtIndex(1)->title(), "Later");
}

TEST(VXSearchablePopUpButtonCreationTests, EveryInitialiserAddsTheSearchItemOnceAndNoMenuMeansNoFiltering) {
  UserDriver driver;
  const objc::Value cls(objc::getClass("VXSearchablePopUpButton"));
  // The values come from three different initialisers, the last given a nil coder. One item in
  // each menu shows that the set-up ran exactly once, also where one initialiser calls another.
  for (const auto& button : {objc::send<Ref<VXSearchablePopUpButton>>(cls, "initWithFrame:", ns::Rect{0, 0, 100, 20}),
                             objc::send<Ref<VXSearchablePopUpButton>>(cls, "initWithFrame:pullsDown:",
                                                                      ns::Rect{0, 0, 100, 20}, true),
                             objc::send<Ref<VXSearchablePopUpButton>>(cls, "initWithCoder:", objc::Value())}) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->numberOfItems(), 1);
    EXPECT_EQ(button->menu()->itemAtIndex(0), button->existingSearchMenuItem());
  }

  // A button whose cell has no menu when it is set up.
  const auto bare = std::make_shared<VXSearchablePopUpButton>();
  // Taken away before the initialiser runs, so the set-up has no menu to insert the item into.
  bare->popUpCell()->setMenu(nullptr);
  bare->initWithFrame({0, 0, 100, 20});
  ASSERT_NE(bare->existingSearchMenuItemViewController(), nullptr);
  EXPECT_EQ(bare->existingSearchMenuItem()->menu(), nullptr);
  bare->removeAllItems();
  // Passes if it merely returns: the search view has its item, but that item is in no menu, so the
  // filter stops early.
  bare->searchMenuItemViewControllerDidChangeSearchText(bare->existingSearchMenuItemViewController(), "x");
}

}  // namespace
