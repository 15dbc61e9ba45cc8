/*
 * Checks the menu and menu item additions both by direct call and by message, so that the
 * registrations are covered along with the functions. Menus are built from titles by one helper.
 * Where a menu has to open, a UserDriver callback is set first and plays the user while the call
 * under test is blocked in tracking. The tracking test works on process-wide state, so it expects
 * tracking to be off when it starts, and its steps depend on their order.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuItemAdditions.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

// Builds a menu with one item for each title; an empty list gives an empty menu.
objc::Ref<ns::Menu> menuOf(std::initializer_list<const char*> titles) {
  auto menu = ns::Menu::make("Menu");
  // Without this the menu would decide for itself which items are enabled, and the tests could not
  // rely on setEnabled.
  menu->setAutoenablesItems(false);
  for (const char* title : titles) menu->addItem(ns::MenuItem::make(title));
  return menu;
}

TEST(NSMenuExtensionsTests, TheNextSelectableItemSkipsHiddenAndDisabledItemsWithoutWrapping) {
  const auto menu = menuOf({"A", "B", "C", "D"});
  // B is hidden and C disabled, which leaves A at 0 and D at 3 as the selectable ones.
  menu->itemAtIndex(1)->setHidden(true);
  menu->itemAtIndex(2)->setEnabled(false);
  struct Case {
    std::int64_t start;
    bool forward;
    std::int64_t expected;
  };
  // From 0 forward the search passes 1 and 2 and finds 3; from 3 backward it finds 0. Going on
  // from either end finds nothing, which shows that it does not wrap. The last three starts are
  // not indexes of the menu: one past the end, negative, and the marker itself.
  const Case cases[] = {{0, true, 3}, {3, false, 0}, {3, true, NSNotFound}, {0, false, NSNotFound},
                        {4, true, NSNotFound}, {-1, true, NSNotFound}, {NSNotFound, false, NSNotFound}};
  for (const auto& c : cases) {
    EXPECT_EQ(vx_indexOfNextSelectableItem(*menu, c.start, c.forward), c.expected) << c.start << " " << c.forward;
    // The same case by message, which also checks that the arguments and the result survive the
    // conversion.
    EXPECT_EQ(objc::send<std::int64_t>(menu, "vx_indexOfNextSelectableItemStartingAtIndex:searchForward:", c.start,
                                       c.forward),
              c.expected);
  }
  // In an empty menu even 0 is not an item's index.
  EXPECT_EQ(vx_indexOfNextSelectableItem(*menuOf({}), 0, true), NSNotFound);
}

TEST(NSMenuExtensionsTests, ClearingFromTheEndKeepsTheFirstItemUnlessAsked) {
  const auto keep = menuOf({"first", "second", "third"});
  // Held here so that the item can still be examined after it has left the menu.
  const auto second = keep->itemAtIndex(1);
  vx_removeAllItemsReverse(*keep, false);
  ASSERT_EQ(keep->numberOfItems(), 1);
  EXPECT_EQ(keep->itemAtIndex(0)->title(), "first");
  // A removed item must no longer point back to its menu.
  EXPECT_FALSE(second->menu());
  const auto all = menuOf({"first", "second", "third"});
  objc::send(all, "vx_removeAllItemsReverseByRemovingFirstItem:", true);
  EXPECT_EQ(all->numberOfItems(), 0);
  const auto empty = menuOf({});
  // With no items the loop starts at index -1, so neither setting may remove anything.
  for (const bool removingFirst : {false, true}) vx_removeAllItemsReverse(*empty, removingFirst);
  EXPECT_EQ(empty->numberOfItems(), 0);
}

TEST(NSMenuExtensionsTests, HighlightingKeepsTheItemOfTheMenu) {
  const auto menu = menuOf({"A", "B"});
  vx_highlightItem(*menu, menu->itemAtIndex(1));
  EXPECT_EQ(menu->highlightedItem(), menu->itemAtIndex(1));
  // A nil item takes the highlight away.
  objc::send(menu, "_vx_highlightItem:", objc::Value());
  EXPECT_FALSE(menu->highlightedItem());
  // An item that belongs to no menu must not become the highlighted one.
  vx_highlightItem(*menu, ns::MenuItem::make("stranger"));
  EXPECT_FALSE(menu->highlightedItem());
}

TEST(NSMenuExtensionsTests, TheActiveMenuIsTrackedOnlyWhileSwitchedOn) {
  UserDriver driver;
  const auto& center = ns::NotificationCenter::defaultCenter();
  const auto parent = menuOf({"A"});
  const auto submenu = menuOf({"B"});
  // Posts the notification by hand with the menu as its object, so that the order of begins and
  // ends can be chosen freely.
  const auto post = [&](const char* name, const objc::Ref<ns::Menu>& menu) { center->post(name, objc::Value(menu)); };

  EXPECT_FALSE(vx_isTrackingActiveMenu());
  post(ns::Menu::didBeginTrackingNotification, parent);
  EXPECT_FALSE(vx_activeMenu()) << "not observed while off";

  vx_setTrackingActiveMenu(true);
  // Switched on a second time, now by message; this must not register a second pair of observers.
  objc::send(objc::getClass("NSMenu"), "setVx_isTrackingActiveMenu:", true);
  EXPECT_TRUE(objc::send<bool>(objc::getClass("NSMenu"), "vx_isTrackingActiveMenu"));
  post(ns::Menu::didBeginTrackingNotification, parent);
  EXPECT_EQ(vx_activeMenu(), parent);
  post(ns::Menu::didBeginTrackingNotification, submenu);
  EXPECT_EQ(vx_activeMenu(), submenu) << "the last one to begin";
  post(ns::Menu::didEndTrackingNotification, parent);
  EXPECT_EQ(vx_activeMenu(), submenu) << "another menu's end changes nothing";
  post(ns::Menu::didEndTrackingNotification, submenu);
  EXPECT_FALSE(vx_activeMenu()) << "the submenu's end clears it while the parent stays open";

  // Real tracking reaches it too, and the end clears it.
  objc::Ref<ns::Menu> seen;
  // The active menu has to be read while the menu is open, because it is cleared before track
  // returns. Dismissing it here is what lets track return.
  driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& open) {
    seen = vx_activeMenu();
    UserDriver::dismissMenu(open);
  });
  // Blocks until the callback above has dismissed the menu.
  parent->track(nullptr, {}, nullptr);
  EXPECT_EQ(seen, parent);
  EXPECT_FALSE(vx_activeMenu());

  // Switched on twice, off once: no observer is left.
  post(ns::Menu::didBeginTrackingNotification, parent);
  // One switch-off suffices after two switch-ons: the state is a flag, not a count.
  vx_setTrackingActiveMenu(false);
  EXPECT_EQ(vx_activeMenu(), parent) << "switching off leaves the active menu";
  post(ns::Menu::didEndTrackingNotification, parent);
  // The end was posted but nobody observed it, so the parent remains.
  EXPECT_EQ(vx_activeMenu(), parent);
  post(ns::Menu::didBeginTrackingNotification, submenu);
  EXPECT_EQ(vx_activeMenu(), parent);
  {
    // The inner block ends this menu's life after it has become the active one.
    auto shortLived = menuOf({"C"});
    vx_setTrackingActiveMenu(true);
    post(ns::Menu::didBeginTrackingNotification, shortLived);
    vx_setTrackingActiveMenu(false);
  }
  EXPECT_FALSE(vx_activeMenu()) << "held weakly";
  // Begins again after the switch-off, to show that the last round left no observer either.
  post(ns::Menu::didBeginTrackingNotification, parent);
  EXPECT_FALSE(vx_activeMenu());
}

TEST(NSMenuExtensionsTests, AContextMenuPopsUpUnderTheViewAndTheUserAnswersIt) {
  UserDriver driver;
  const auto window = ns::Window::make({100, 100, 300, 200});
  const auto box = ns::View::make({0, 0, 200, 100});
  const auto view = ns::View::make({20, 30, 50, 10});
  // Two levels deep, so that a conversion taking only the nearest superview into account would
  // give a wrong point.
  window->contentView()->addSubview(box);
  box->setFrameOrigin({10, 5});
  box->addSubview(view);
  const auto menu = menuOf({"Copy", "Paste"});
  objc::Ref<ns::Font> fontShown;
  objc::Ref<ns::View> viewShown;
  // Runs while the menu is open and stores what it was shown with; choosing an item closes the
  // menu, and the callback serves all three pop-ups.
  driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& open) {
    fontShown = open->font();
    viewShown = open->trackedView();
    UserDriver::chooseMenuItem(open, "Paste");
  });
  vx_popupContextMenu(*menu, view, ns::Font::systemFont(20));
  EXPECT_EQ(viewShown, view);
  EXPECT_EQ(fontShown->pointSize(), 20);
  // The event is at the view's origin in the window (30, 35), which the menu takes in the view.
  EXPECT_EQ(menu->trackedLocation(), (ns::Point{0, 0}));

  objc::send(menu, "vx_popupContextMenuAttachedToView:", view);
  EXPECT_EQ(fontShown->pointSize(), ns::Font::menuFont(0)->pointSize()) << "the menu font without one";
  // A view outside any window or superview still pops the menu up, the event at (0, 0).
  vx_popupContextMenu(*menu, ns::View::make({5, 5, 10, 10}));
  // The view's own origin (5, 5) is subtracted from the event's (0, 0).
  EXPECT_EQ(menu->trackedLocation(), (ns::Point{-5, -5}));
}

TEST(NSMenuItemExtensionsTests, SelectionTitlesStyleTheTitleAndTheSubtitleByWhereTheyAre) {
  EXPECT_EQ(objc::send<ns::Size>(objc::getClass("NSMenuItem"), "vx_imageSize"), (ns::Size{16, 16}));
  struct Case {
    const char* title;
    const char* subtitle;
    const char* text;
    std::size_t titleUnits;  // UTF-16 units in the 13-point font
  };
  // Blank subtitles are appended as they are, without an arrow. The computer symbol lies outside
  // the basic plane and takes two UTF-16 units, so with a space and "Host" that title counts 2 + 1
  // + 4 = 7.
  const Case cases[] = {
      {"Server", "prod", "Server  \u2192  prod", 6},
      {"Server", "   ", "Server   ", 6},
      {"My  Server", " ", "My  Server ", 10},       // the blank subtitle also occurs inside the title
      {"a  \u2192  b", "b", "a  \u2192  b  \u2192  b", 7},  // the title holds the second part
      {"\U0001F5A5 Host", "prod", "\U0001F5A5 Host  \u2192  prod", 7},
      {"", "prod", "  \u2192  prod", 0},
  };
  for (const auto& c : cases) {
    const auto text = vx_attributedTitleForSelectionMenuItem(c.title, c.subtitle);
    EXPECT_EQ(text->string(), c.text);
    const auto runs = text->attributeRuns();
    // Sums of run lengths by font size; the 13-point total must equal the title's length, and both
    // together the whole text.
    std::size_t large = 0, small = 0;
    for (const auto& run : runs) {
      const auto font = std::dynamic_pointer_cast<ns::Font>(*run.attributes.at("NSFont").object());
      (font->pointSize() == 13 ? large : small) += run.range.length;
      const auto style = std::dynamic_pointer_cast<ns::ParagraphStyle>(*run.attributes.at("NSParagraphStyle").object());
      EXPECT_EQ(style->lineBreakMode(), ns::ParagraphStyle::LineBreakMode::byTruncatingTail) << c.text;
      const auto colour = std::dynamic_pointer_cast<ns::Color>(*run.attributes.at("NSColor").object());
      // The colour must change exactly where the font does.
      EXPECT_EQ(colour, font->pointSize() == 13 ? ns::Color::system("labelColor") : ns::Color::lightGray());
    }
    EXPECT_EQ(large, c.titleUnits) << c.text;
    EXPECT_EQ(large + small, text->length()) << "the style covers the whole text: " << c.text;
  }
  const auto bySelector = objc::send<objc::Ref<ns::AttributedString>>(
      objc::getClass("NSMenuItem"), "vx_attributedTitleForSelectionMenuItemWithTitle:subtitle:", "Server", "prod");
  EXPECT_EQ(bySelector->string(), "Server  \u2192  prod");
  // With both parts empty no attribute is added at all, and the call still returns a text.
  EXPECT_EQ(vx_attributedTitleForSelectionMenuItem("", "")->length(), 0u);
}

}  // namespace
