/*
 * Presses the mouse on a three-tile grid in a visible window and compares the resulting selection,
 * the messages the delegate heard, the number of menus opened and, for secondary and control
 * presses, the remembered clicked item. The fixture's constructor wires grid, layout, menu,
 * delegate and driver together. The delegate writes both the runtime selection messages and the
 * C++ click call into one log, so a row can tell a click from a selection change. Within the table
 * test the rows reuse one grid, whose selection, log and menu count are set anew before each
 * press.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewItem.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Nib.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// Serves three tiles and records what the grid tells it, through the runtime and by the cast.
class VXOverviewCollectionViewTestsDelegate final : public objc::Object, public VXOverviewCollectionViewDelegate {
 public:
  OBJC_OBJECT
  std::int64_t count(const objc::Ref<ns::CollectionView>&, std::int64_t) const { return 3; }
  objc::Ref<ns::CollectionViewItem> make(const objc::Ref<ns::CollectionView>& grid, const objc::Ref<ns::IndexPath>& path) {
    // The identifier must match the one the fixture registers the nib under.
    return grid->makeItem("TILE", path);
  }
  void didSelect(const objc::Ref<ns::CollectionView>&, const objc::Ref<ns::Set>& paths) { record("select", paths); }
  void didDeselect(const objc::Ref<ns::CollectionView>&, const objc::Ref<ns::Set>& paths) { record("deselect", paths); }
  // The override is absent from the method table below, because the grid reaches it through the
  // C++ interface and not by selector.
  void collectionViewDidClickItemAtIndexPath(const objc::Ref<VXOverviewCollectionView>&,
                                             const objc::Ref<ns::IndexPath>& path) override {
    heard.push_back("click " + std::to_string(path->item()));
  }
  std::vector<std::string> heard;

 private:
  // Joins one message and its items into one line: items 1 and 2 newly selected give "select 1 2",
  // in the order the set yields them.
  void record(const std::string& what, const objc::Ref<ns::Set>& paths) {
    std::string line = what;
    for (const auto& path : paths->objectsOfType<ns::IndexPath>()) line += " " + std::to_string(path->item());
    heard.push_back(line);
  }
};

OBJC_CLASS(VXOverviewCollectionViewTestsDelegate, "VXOverviewCollectionViewTestsDelegate",
           .alloc = objc::allocatorOf<VXOverviewCollectionViewTestsDelegate>(),
           .instanceMethods = {
               {"collectionView:numberOfItemsInSection:", &VXOverviewCollectionViewTestsDelegate::count},
               {"collectionView:itemForRepresentedObjectAtIndexPath:", &VXOverviewCollectionViewTestsDelegate::make},
               {"collectionView:didSelectItemsAtIndexPaths:", &VXOverviewCollectionViewTestsDelegate::didSelect},
               {"collectionView:didDeselectItemsAtIndexPaths:", &VXOverviewCollectionViewTestsDelegate::didDeselect},
           });

namespace {

using objc::Ref;
using Items = std::vector<std::int64_t>;
// Item indexes start at 0, so -1 can stand for a press that hits no tile.
constexpr std::int64_t emptySpace = -1;
// Added to the flags of some clicks whose outcome must be the same as without it.
constexpr std::uint64_t deviceBits = 0x100;

// Three 200 × 150 tiles in a row of a visible window, the grid's menu installed.
class VXOverviewCollectionViewTests : public ::testing::Test {
 protected:
  VXOverviewCollectionViewTests() {
    window->contentView()->addSubview(grid);
    const auto layout = ns::CollectionViewFlowLayout::make();
    layout->setItemSize({200, 150});
    layout->setSectionInset({10, 10, 10, 10});
    grid->setCollectionViewLayout(layout);
    // Uses the identifier that the delegate's make asks for; the two strings have to change
    // together.
    grid->registerNib(ns::Nib::make(VXOverviewCollectionViewItem::interfaceFileName), "TILE");
    grid->setSelectable(true);
    grid->setMenu(menu);
    grid->setDataSource(delegate);
    grid->setDelegate(delegate);
    window->makeKeyAndOrderFront();
    // Counts the menu and closes it at once, so that no open menu is carried over into the next
    // press.
    driver.whenMenuOpens([this](const Ref<ns::Menu>& opened) {
      ++menusShown;
      UserDriver::dismissMenu(opened);
    });
  }

  // Gives the centre of a tile in the grid's coordinates. Tile 0 starts at the inset of 10 and
  // measures 200 × 150, so its centre is (110, 85). The point for empty space lies well below the
  // single row, which ends at 160.
  ns::Point at(std::int64_t item) {
    if (item == emptySpace) return {800, 300};
    const auto frame = grid->frameForItemAtIndexPath(ns::IndexPath::make(item, 0));
    return {frame.midX(), frame.midY()};
  }
  // The result is compared with an ordered list, so the tests count on the paths coming in
  // ascending order.
  Items selection() {
    Items items;
    for (const auto& path : grid->selectedIndexPaths()) items.push_back(path->item());
    return items;
  }
  // Sets the selection directly, without a mouse event; an empty list clears it.
  void select(const Items& items) {
    std::vector<Ref<ns::IndexPath>> paths;
    for (const auto item : items) paths.push_back(ns::IndexPath::make(item, 0));
    grid->setSelectionIndexPaths(ns::Set::make(paths));
  }

  UserDriver driver;
  Ref<VXOverviewCollectionViewTestsDelegate> delegate = std::make_shared<VXOverviewCollectionViewTestsDelegate>();
  Ref<ns::Menu> menu = ns::Menu::make("Tiles");
  Ref<ns::Window> window = ns::Window::make({0, 0, 900, 400});
  Ref<VXOverviewCollectionView> grid = VXOverviewCollectionView::make({0, 0, 900, 400});
  int menusShown = 0;
};

TEST_F(VXOverviewCollectionViewTests, ClicksSelectReportAndOpenTheMenuByTheGridsRules) {
  // Plain and secondary are full clicks with button 0 and button 1; controlPress is button 0
  // pressed without a release.
  enum class Press { plain, secondary, controlPress };
  // One press and its expected outcome: before and after are selections, heard is the exact
  // delegate log, and menus is how many menus opened.
  struct Case {
    const char* what;
    bool multiple;
    Items before;
    Press press;
    std::int64_t item;
    std::uint64_t flags;
    Items after;
    std::vector<std::string> heard;
    int menus;
    std::int64_t clickedItemIndex;
  };
  const auto none = VXOverviewCollectionView::notFound;
  // Three patterns run through the rows. Secondary and control presses on a tile open one menu and
  // report nothing, even when they change the selection: with 0 and 1 selected, a secondary click
  // on 2 leaves only 2. Command and shift clicks are heard as select or deselect, without a click.
  // Plain clicks on a tile are heard as a click only.
  const std::vector<Case> cases{
      {"secondary click on empty space", true, {0, 1}, Press::secondary, emptySpace, 0, {0, 1}, {}, 0, none},
      {"secondary click within a multiple selection", true, {0, 1, 2}, Press::secondary, 1, 0, {0, 1, 2}, {}, 1, 1},
      {"secondary click outside the selection", true, {0, 1}, Press::secondary, 2, 0, {2}, {}, 1, 2},
      {"secondary click, single selection", false, {1}, Press::secondary, 1, 0, {1}, {}, 1, 1},
      {"secondary click, single selection, other tile", false, {0}, Press::secondary, 2, 0, {2}, {}, 1, 2},
      {"control press like a secondary click", true, {0, 1, 2}, Press::controlPress, 0, ns::Event::control, {0, 1, 2},
       {}, 1, 0},
      {"control press on empty space", false, {0}, Press::controlPress, emptySpace, ns::Event::control, {0}, {}, 0,
       none},
      {"command click toggles without a click", true, {0}, Press::plain, 2, ns::Event::command, {0, 2}, {"select 2"},
       0, none},
      {"command click deselects", true, {0, 2}, Press::plain, 2, ns::Event::command, {0}, {"deselect 2"}, 0, none},
      {"plain click", true, {0, 2}, Press::plain, 1, 0, {1}, {"click 1"}, 0, none},
      {"plain click with device bits", true, {}, Press::plain, 1, deviceBits, {1}, {"click 1"}, 0, none},
      {"plain click, single selection", false, {0}, Press::plain, 2, deviceBits, {2}, {"click 2"}, 0, none},
      {"caps lock with multiple selection", true, {}, Press::plain, 0, ns::Event::capsLock | deviceBits, {0}, {}, 0,
       none},
      {"caps lock, single selection", false, {}, Press::plain, 0, ns::Event::capsLock, {0}, {"click 0"}, 0, none},
      // Shift extends from the last click's tile.
      {"shift click extends without a click", true, {0}, Press::plain, 2, ns::Event::shift, {0, 1, 2},
       {"select 1 2"}, 0, none},
      {"click on empty space", true, {1}, Press::plain, emptySpace, 0, {}, {"deselect 1"}, 0, none},
  };
  // Row order matters, since the grid keeps state between rows: the shift row extends from tile 0
  // because the row before it clicked tile 0. A row put between them could move that starting
  // tile.
  for (const auto& c : cases) {
    // Must come before the selection is set, as a row may start with several tiles selected.
    grid->setAllowsMultipleSelection(c.multiple);
    select(c.before);
    // Cleared after the selection is prepared, so that only messages caused by the press are
    // compared.
    delegate->heard.clear();
    menusShown = 0;
    switch (c.press) {
      case Press::plain: driver.click(grid, 0, at(c.item), c.flags); break;
      case Press::secondary: driver.click(grid, 1, at(c.item), c.flags); break;
      // The open menu takes the release, as its tracking does.
      case Press::controlPress: driver.pressMouseButton(grid, 0, at(c.item), c.flags); break;
    }
    EXPECT_EQ(selection(), c.after) << c.what;
    EXPECT_EQ(delegate->heard, c.heard) << c.what;
    EXPECT_EQ(menusShown, c.menus) << c.what;
    // Plain presses skip this check, so the none in their rows is a filler and not an expectation.
    if (c.press != Press::plain) {
      EXPECT_EQ(grid->clickedItemIndex(), c.clickedItemIndex) << c.what;
    }
  }
}

TEST_F(VXOverviewCollectionViewTests, EventsOfAnotherWindowOrNoneFindNoTile) {
  const auto other = ns::Window::make({0, 0, 900, 400});
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::rightMouseDown;
  fields.window = other;
  // The point lies over tile 0 once converted to window coordinates, so the foreign window is the
  // only reason for the lookup to fail.
  fields.locationInWindow = grid->convertPointToView(at(0), nullptr);
  EXPECT_EQ(grid->menuForEvent(ns::Event::make(fields)), nullptr);
  EXPECT_EQ(grid->menuForEvent(nullptr), nullptr);
  EXPECT_EQ(grid->clickedItemIndex(), VXOverviewCollectionView::notFound);
  grid->mouseUp(nullptr);
  EXPECT_TRUE(delegate->heard.empty());
}

TEST_F(VXOverviewCollectionViewTests, ARuntimeGridStartsWithNoClickedItemAndADelegateOfAnotherKindHearsNoClick) {
  // Creates the grid by its runtime name with alloc and initWithFrame:, the way a runtime caller
  // would, and not through make.
  const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("CorvixNativeUI.VXOverviewCollectionView")), "alloc"),
                                      "initWithFrame:", ns::Rect{0, 0, 100, 100});
  const auto built = objc::from<Ref<VXOverviewCollectionView>>(made);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(objc::send<std::int64_t>(made, "clickedItemIndex"), VXOverviewCollectionView::notFound);

  // Names the delegate protocol and answers every message with nil, but is no
  // VXOverviewCollectionViewDelegate in C++, so the cast that leads to the click call finds
  // nothing.
  const auto plain = objc::ForeignObject::make({"NSCollectionViewDelegate"}, [](objc::Selector, std::span<const objc::Value>) {
    return objc::Value();
  });
  // Only the delegate is replaced; the fixture's object stays the data source, so tile 0 is still
  // there to be clicked.
  grid->setDelegate(plain);
  driver.click(grid, 0, at(0));
  // The selection still changes, which shows that the click arrived and only its report was
  // dropped.
  EXPECT_EQ(selection(), Items{0});
  EXPECT_TRUE(delegate->heard.empty());
}

}  // namespace
