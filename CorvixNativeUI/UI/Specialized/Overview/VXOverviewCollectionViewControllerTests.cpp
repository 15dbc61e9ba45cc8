/*
 * Drives the overview grid's controller through its C++ interface, through selectors and through
 * simulated clicks and pinches, then checks its zoom level, tiles and menu along with what a
 * recording delegate heard. The fixture puts the controller's view into a visible window first,
 * because tiles are made as the grid is laid out; the tests without the fixture build controllers
 * of their own. Zooms made by the user are expected at the delegate, while levels set by code or
 * found by fitting must stay silent, so several tests end by checking that no zoom was heard. The
 * death tests rely on interface variants registered at start-up.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Controller = VXOverviewCollectionViewController;

// Writes down what the grid tells the managed program; fills the context menu with one entry.
class RecordingDelegate final : public VXOverviewCollectionViewControllerDelegate {
 public:
  void overviewCollectionViewControllerDidSelectItems(const Ref<Controller>&, const Ref<ns::Set>& items) override {
    heard.push_back("select " + labels(items));
  }
  void overviewCollectionViewControllerDidClickItem(const Ref<Controller>&, const Ref<VXOverviewItem>& item) override {
    heard.push_back("click " + item->label());
  }
  void overviewCollectionViewControllerDidChangeZoomLevel(const Ref<Controller>&, double level) override {
    zooms.push_back(level);
  }
  void overviewCollectionViewControllerAddMenuItemsToContextMenu(const Ref<Controller>&, const Ref<ns::Menu>& menu,
                                                                 const Ref<ns::Set>& items) override {
    // The entry count is taken before this delegate adds its own, so it shows whether the
    // controller emptied the menu first.
    heard.push_back("menu " + labels(items) + " after " + std::to_string(menu->numberOfItems()) + " entries");
    menu->addItem(ns::MenuItem::make("Connect", std::nullopt, ""));
  }
  void overviewCollectionViewControllerContextMenuDidClose(const Ref<Controller>&, const Ref<ns::Menu>&) override {
    heard.push_back("closed");
  }
  // A set has no order, so the labels are sorted before they are joined: s2 and s0 give "s0,s2".
  // An empty set gives an empty string.
  static std::string labels(const Ref<ns::Set>& items) {
    std::vector<std::string> names;
    for (const auto& item : items->objectsOfType<VXOverviewItem>()) names.push_back(item->label());
    std::ranges::sort(names);
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
  }
  std::vector<std::string> heard;
  std::vector<double> zooms;
};

// Every call makes new objects, yet labels and identifiers repeat from call to call: two calls
// both start with "s0" and "id-0". Tests use this to tell the same items from merely equal-looking
// ones.
std::vector<Ref<VXOverviewItem>> makeItems(int count) {
  std::vector<Ref<VXOverviewItem>> items;
  for (int i = 0; i < count; ++i) {
    auto item = VXOverviewItem::make();
    item->setLabel("s" + std::to_string(i));
    item->setIdentifier("id-" + std::to_string(i));
    items.push_back(item);
  }
  return items;
}

// The fitting rule, written out independently: the first level from 1.0 down by 0.01 at
// which some column count fits, with the rows rounded up.
std::pair<double, int> expectedFit(int n, ns::Size area, double k) {
  // 40 points of each dimension are kept from the tiles, so an 800 × 500 area leaves 760 × 460.
  const double width = area.width - 40, height = area.height - 40;
  double z = 1.0;
  // The search ends after ninety steps or once z is no longer above 0.1. Repeated subtraction
  // gathers rounding error, which is why the levels are compared with a tolerance of 1e-9.
  for (int step = 0; step < 90 && z > 0.1; ++step, z -= 0.01) {
    // Each tile counts with a 20-point gap and 5 percent on top. The 28 points in the row don't
    // shrink with z, so even tiny tiles need rows of more than 50 points.
    const double w = 960 * z, column = (20 + w) * 1.05, row = (w * k + 28 + 20) * 1.05;
    // Columns are tried from one upward, so the fewest that fit win. Seven tiles in 760 × 460 with
    // k 0.625: at 0.17 three columns need 3 × 157.5 = 472.5 of height and four need 4 × 192.36 =
    // 769.44 of width, so both fail. At 0.16 three columns take 546.84 × 453.6 and fit, giving
    // {0.16, 3}, although four would fit there too.
    for (int c = 1; c <= 1000; ++c)
      if (width > c * column && height > std::ceil(double(n) / c) * row) return {z, c};
  }
  // Nothing fitted: z has come down to about 0.1, and the 0 says that no column count was found.
  return {z, 0};
}

// A controller whose view sits in a host view of a visible window, laid out at 800 × 500.
class VXOverviewCollectionViewControllerTests : public ::testing::Test {
 protected:
  // The members below are already built when this body runs. The host starts 600 high, so setting
  // 500 is a real size change that reaches the controller's view, which has to be inside the host
  // by then. The delegate comes last, so nothing from the set-up can appear in its records.
  VXOverviewCollectionViewControllerTests() {
    window->contentView()->addSubview(host);
    host->addSubview(controller->view());
    host->setFrameSize({800, 500});
    window->makeKeyAndOrderFront();
    controller->setDelegate(delegate);
  }

  Ref<VXOverviewCollectionView> grid() const { return controller->collectionView(); }
  // Null when the grid has no tile at that index or the tile is of another class.
  Ref<VXOverviewCollectionViewItem> tile(std::int64_t index) const {
    return std::dynamic_pointer_cast<VXOverviewCollectionViewItem>(grid()->itemAtIndexPath(ns::IndexPath::make(index, 0)));
  }
  // In the grid's own coordinates, as the driver's clicks and pinches are given relative to the
  // grid.
  ns::Point centre(std::int64_t index) const {
    const auto frame = grid()->frameForItemAtIndexPath(ns::IndexPath::make(index, 0));
    return {frame.midX(), frame.midY()};
  }

  UserDriver driver;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  Ref<ns::Window> window = ns::Window::make({0, 0, 1000, 700});
  Ref<ns::View> host = ns::View::make({0, 0, 800, 600});
  Ref<Controller> controller = Controller::make();
};

// No view is loaded here, so the level and the tile size must work without a grid. The expected
// widths are 960 times the level, but not below 96: 0.28 gives 268.8, while 0.0 and 0.1 both give
// 96.
TEST(VXOverviewCollectionViewControllerZoomTests, LevelsClampAndSizeTheTilesWithoutTellingTheDelegate) {
  const auto controller = Controller::make();
  const auto delegate = std::make_shared<RecordingDelegate>();
  controller->setDelegate(delegate);
  EXPECT_DOUBLE_EQ(controller->zoomLevel(), 0.28);
  EXPECT_DOUBLE_EQ(controller->itemSize(controller->zoomLevel()).width, 268.8);
  EXPECT_TRUE(controller->automaticallyAdjustZoomLevel());
  EXPECT_EQ(controller->automaticallyAdjustZoomLevelTooltipString(), "Automatically adjust Zoom Level");
  // The order of the rows matters. NaN is expected to leave the level alone, so its row repeats
  // the 0.5 of the row before it; the infinities are clamped like other numbers outside 0 to 1.
  const std::vector<std::tuple<double, double, double>> levels{
      {1.7, 1.0, 960}, {-0.2, 0.0, 96}, {0.5, 0.5, 480}, {NAN, 0.5, 480}, {INFINITY, 1.0, 960}, {-INFINITY, 0.0, 96},
      {0.1, 0.1, 96}};
  for (const auto& [given, stored, width] : levels) {
    // Sent by selector, the way a caller outside C++ reaches the setter.
    objc::send(objc::Value(controller), "setZoomLevel:", given);
    EXPECT_DOUBLE_EQ(controller->zoomLevel(), stored) << given;
    EXPECT_DOUBLE_EQ(controller->itemSize(controller->zoomLevel()).width, width) << given;
  }
  EXPECT_TRUE(delegate->zooms.empty());
}

// The multiplier is the area's height divided by its width, here 0.625, and a tile is its width
// times that plus a fixed 28 points: 480 × 0.625 + 28 = 328.
TEST_F(VXOverviewCollectionViewControllerTests, LayoutSetsTheHeightFromTheAreaAndKeepsItForAZeroWidth) {
  const auto flow = std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(grid()->collectionViewLayout());
  ASSERT_NE(flow, nullptr);
  EXPECT_DOUBLE_EQ(controller->heightMultiplier(), 500.0 / 800.0);
  controller->setZoomLevel(0.5);
  EXPECT_DOUBLE_EQ(flow->itemSize().width, 480);
  EXPECT_DOUBLE_EQ(flow->itemSize().height, 480 * 0.625 + 28);
  // A zero width can't be divided by, so the last multiplier has to survive. A zero height is a
  // valid ratio of 0 and leaves the tile with just its 28 points.
  host->setFrameSize({0, 500});
  EXPECT_DOUBLE_EQ(controller->heightMultiplier(), 0.625);
  host->setFrameSize({600, 0});
  EXPECT_DOUBLE_EQ(controller->heightMultiplier(), 0.0);
  EXPECT_DOUBLE_EQ(flow->itemSize().height, 28);
  EXPECT_EQ(grid()->backgroundColors().size(), 1u);
  EXPECT_TRUE(grid()->isSelectable());
}

// The same gestures run on a grid with three tiles and on an empty one. On the empty grid the
// controls are hidden, and an action or pinch that still arrives must change neither the level nor
// the automatic setting.
TEST_F(VXOverviewCollectionViewControllerTests, SliderAndPinchZoomOnlyAGridWithTiles) {
  for (const bool withTiles : {true, false}) {
    controller->setItems(makeItems(withTiles ? 3 : 0));
    // The first pass ends with automatic adjustment off, since the user zoomed, so it is switched
    // on again for the second. Records are cleared afterwards to leave only what the gestures
    // cause.
    controller->setAutomaticallyAdjustZoomLevel(true);
    delegate->zooms.clear();
    const auto slider = controller->sliderZoom();
    const auto box = controller->checkBoxAutomaticallyAdjustZoomLevel();
    EXPECT_EQ(slider->isHidden(), !withTiles);
    EXPECT_EQ(box->isHidden(), !withTiles);
    EXPECT_EQ(box->state(), ns::ControlState::on);
    EXPECT_EQ(box->image(), Controller::autoAdjustImage(true));

    // Setting the value from code doesn't fire the slider's action, so the action is sent by hand.
    slider->setDoubleValue(0.6);
    objc::send(objc::Value(controller), "sliderZoom_action:", objc::Value(slider));
    if (withTiles) {
      EXPECT_DOUBLE_EQ(controller->zoomLevel(), 0.6);
      EXPECT_FALSE(controller->automaticallyAdjustZoomLevel());
      EXPECT_EQ(box->state(), ns::ControlState::off);
      EXPECT_EQ(box->image(), Controller::autoAdjustImage(false));
      EXPECT_EQ(delegate->zooms, std::vector<double>{0.6});
    } else {
      EXPECT_TRUE(controller->automaticallyAdjustZoomLevel());
      EXPECT_TRUE(delegate->zooms.empty());
    }

    delegate->zooms.clear();
    // Three pinches that can't move the level: 1.0 + 0.2 is clamped back to 1.0, 0.0 adds nothing
    // and NaN is ignored. The single record expected further down proves that none of them was
    // reported.
    controller->setZoomLevel(1.0);
    driver.pinch(grid(), centre(0), 0.2);
    driver.pinch(grid(), centre(0), 0.0);
    driver.pinch(grid(), centre(0), NAN);
    EXPECT_DOUBLE_EQ(controller->zoomLevel(), 1.0);
    // 0.05 − 0.3 falls below zero and is clamped to 0.0, which is a change and so is reported. The
    // next pinch adds 0.25 to that 0.0, and the slider has to follow.
    controller->setZoomLevel(0.05);
    driver.pinch(grid(), centre(0), -0.3);
    if (withTiles) {
      EXPECT_DOUBLE_EQ(controller->zoomLevel(), 0.0);
      EXPECT_EQ(delegate->zooms, std::vector<double>{0.0});
      driver.pinch(grid(), centre(0), 0.25);
      EXPECT_DOUBLE_EQ(controller->zoomLevel(), 0.25);
      EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.25);
    } else {
      EXPECT_DOUBLE_EQ(controller->zoomLevel(), 0.05);
      EXPECT_TRUE(delegate->zooms.empty());
    }
  }
}

// Compares the controller's fit with expectedFit for several tile counts. Automatic adjustment is
// on from the start, so setting the items is enough to refit.
TEST_F(VXOverviewCollectionViewControllerTests, TheFitFollowsTheRuleAndSevenTilesTakeThreeColumns) {
  const auto scroll = grid()->enclosingScrollView();
  ASSERT_NE(scroll, nullptr);
  const ns::Size area = scroll->bounds().size;
  const double k = controller->heightMultiplier();
  for (const int n : {1, 3, 7, 12, 40}) {
    controller->setItems(makeItems(n));
    const auto [level, columns] = expectedFit(n, area, k);
    EXPECT_NEAR(controller->zoomLevelThatFitsItemsInAvailableSpace(), level, 1e-9) << n;
    EXPECT_NEAR(controller->zoomLevel(), level, 1e-9) << n << " tiles are fitted as they are set";
    if (n == 7) {
      EXPECT_EQ(columns, 3);
    }
  }
  EXPECT_TRUE(delegate->zooms.empty());

  // Without tiles there are no rows, so the width alone decides. At level 1.0 one column needs 980
  // × 1.05 = 1029 points: 1200 − 40 = 1160 is enough, 1000 − 40 = 960 is not.
  controller->setItems(makeItems(0));
  scroll->setFrameSize({1200, 568});
  EXPECT_DOUBLE_EQ(controller->zoomLevelThatFitsItemsInAvailableSpace(), 1.0);
  scroll->setFrameSize({1000, 568});
  EXPECT_LT(controller->zoomLevelThatFitsItemsInAvailableSpace(), 1.0);

  // Automatic adjustment goes off first, and 0.5 is set so that the refit has a level to replace.
  // The action must work with a null sender too.
  controller->setAutomaticallyAdjustZoomLevel(false);
  controller->setZoomLevel(0.5);
  objc::send(objc::Value(controller), "checkBoxAutomaticallyAdjustZoomLevel_action:", objc::Value());
  EXPECT_TRUE(controller->automaticallyAdjustZoomLevel());
  EXPECT_NEAR(controller->zoomLevel(), controller->zoomLevelThatFitsItemsInAvailableSpace(), 1e-9);
  EXPECT_EQ(controller->checkBoxAutomaticallyAdjustZoomLevel()->image(), Controller::autoAdjustImage(true));
  EXPECT_TRUE(delegate->zooms.empty()) << "switching on refits silently";

  // The fit reads its sizes from a flow layout. With another layout, or before the view is loaded,
  // the answer is the starting level of 0.28.
  grid()->setCollectionViewLayout(ns::CollectionViewLayout::make());
  EXPECT_DOUBLE_EQ(controller->zoomLevelThatFitsItemsInAvailableSpace(), 0.28);
  EXPECT_DOUBLE_EQ(Controller::make()->zoomLevelThatFitsItemsInAvailableSpace(), 0.28) << "no grid yet";
}

// Tiles are compared by pointer: the same item objects must update the tiles already shown, while
// different objects must reload the grid.
TEST_F(VXOverviewCollectionViewControllerTests, TheSameItemsRefreshTheTilesInPlaceAndNewOnesReload) {
  auto items = makeItems(3);
  controller->setItems(items);
  const auto shown = grid()->visibleItems();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(tile(1)->textField()->stringValue(), "s1");
  ASSERT_NE(tile(1)->representedObject().string(), nullptr);
  EXPECT_EQ(*tile(1)->representedObject().string(), "id-1");

  // The items are changed behind the controller's back; the grid shows it only after they are set
  // again.
  items[1]->setLabel("renamed");
  items[1]->setIsLoading(true);
  items[2]->setScreenshot(ns::Image::make({160, 90}));
  controller->setItems(items);
  EXPECT_EQ(grid()->visibleItems(), shown) << "no new tiles";
  EXPECT_EQ(tile(1)->textField()->stringValue(), "renamed");
  EXPECT_FALSE(tile(1)->progressIndicator()->isHidden());
  EXPECT_TRUE(tile(1)->progressIndicator()->isAnimating());
  EXPECT_EQ(tile(1)->iconImageView()->image(), nullptr);
  EXPECT_NE(tile(2)->metalImageView()->image(), nullptr);

  // These carry the labels and identifiers of the first two items but are new objects, and there
  // are fewer of them.
  const auto others = makeItems(2);
  controller->setItems(others);
  EXPECT_EQ(grid()->numberOfItemsInSection(0), 2);
  EXPECT_EQ(tile(0)->textField()->stringValue(), "s0");
  EXPECT_EQ(controller->items(), others);

  // One element of the wrong class makes the whole call throw before anything is replaced, so the
  // earlier items stay. A null array counts as an empty one.
  EXPECT_THROW(objc::send(objc::Value(controller), "setItems:", objc::Array{objc::Value(others[0]), objc::Value("x")}),
               ns::Exception);
  EXPECT_EQ(controller->items(), others);
  objc::send(objc::Value(controller), "setItems:", objc::Value());
  EXPECT_TRUE(controller->items().empty());
  EXPECT_TRUE(controller->sliderZoom()->isHidden());
}

// The item's opaque colour reaches the pill's fill and border with an alpha of 0.35. Black and a
// missing colour both count as unmarked: the pill is hidden and has no fill.
TEST_F(VXOverviewCollectionViewControllerTests, ThePillShowsTheColourAtAThirdAndHidesWhenSelected) {
  auto items = makeItems(3);
  items[0]->setColor(objc::Value(ns::Color::make(0.2, 0.4, 0.8, 1)));
  items[1]->setColor(objc::Value(ns::Color::black()));
  controller->setItems(items);
  const auto pill = tile(0)->pillView();
  EXPECT_FALSE(pill->isHidden());
  EXPECT_DOUBLE_EQ(pill->backgroundColor()->alphaComponent(), 0.35);
  EXPECT_DOUBLE_EQ(pill->borderColor()->alphaComponent(), 0.35);
  for (const std::int64_t unmarked : {1, 2}) {
    EXPECT_TRUE(tile(unmarked)->pillView()->isHidden()) << unmarked;
    EXPECT_EQ(tile(unmarked)->pillView()->backgroundColor(), nullptr) << unmarked;
  }
  // Setting the same items again refreshes the selected tile in place, so the pill fetched earlier
  // is still the one on screen. The refresh must not bring it back while the tile is selected.
  grid()->setSelectionIndexPaths(ns::Set::make(std::vector{ns::IndexPath::make(0, 0)}));
  controller->setItems(items);
  EXPECT_TRUE(pill->isHidden());
  EXPECT_DOUBLE_EQ(tile(0)->view()->layer()->backgroundColor()->alphaComponent(), 0.35);
}

// With single selection a plain click arrives as a click and not as a selection. The records are
// cleared between steps, so each check sees only its own step.
TEST_F(VXOverviewCollectionViewControllerTests, SelectionsClicksAndTheContextMenuReachTheDelegate) {
  const auto items = makeItems(3);
  controller->setItems(items);
  driver.click(grid(), 0, centre(1));
  EXPECT_EQ(delegate->heard, std::vector<std::string>{"click s1"});

  delegate->heard.clear();
  // The handler has to be in place before the right click opens the menu. The one entry it finds
  // is the delegate's "Connect"; the stale one added below must be gone by then.
  driver.whenMenuOpens([&](const Ref<ns::Menu>& menu) {
    EXPECT_EQ(menu->numberOfItems(), 1);
    UserDriver::dismissMenu(menu);
  });
  grid()->menu()->addItem(ns::MenuItem::make("Stale", std::nullopt, ""));
  driver.click(grid(), 1, centre(2));
  EXPECT_EQ(delegate->heard, (std::vector<std::string>{"menu s2 after 0 entries", "closed"}));

  delegate->heard.clear();
  // With nothing selected or clicked the menu is emptied and the delegate isn't asked for entries.
  grid()->setSelectionIndexPaths(nullptr);
  controller->menuNeedsUpdate(grid()->menu());
  EXPECT_EQ(grid()->menu()->numberOfItems(), 0);
  // A menu that isn't the grid's own is left as it is, and its closing isn't passed on.
  const auto other = ns::Menu::make("Other");
  other->addItem(ns::MenuItem::make("Kept", std::nullopt, ""));
  controller->menuNeedsUpdate(other);
  controller->menuDidClose(other);
  EXPECT_EQ(other->numberOfItems(), 1);
  EXPECT_TRUE(delegate->heard.empty());

  // Index 9 lies beyond the three items and is dropped, while the valid ones still arrive. A click
  // at index 5 names no item, so nothing is added to the records.
  objc::send(objc::Value(controller), "collectionView:didSelectItemsAtIndexPaths:", grid(),
             ns::Set::make(std::vector{ns::IndexPath::make(0, 0), ns::IndexPath::make(2, 0), ns::IndexPath::make(9, 0)}));
  EXPECT_EQ(delegate->heard, std::vector<std::string>{"select s0,s2"});
  controller->collectionViewDidClickItemAtIndexPath(grid(), ns::IndexPath::make(5, 0));
  EXPECT_EQ(delegate->heard.size(), 1u);

  controller->setAllowsMultipleSelection(true);
  EXPECT_FALSE(grid()->allowsMultipleSelection()) << "taken only when the view loads";
  controller->clearSelection();
  EXPECT_TRUE(grid()->selectedIndexPaths().empty());
}

// Needs a second controller, because the fixture's has already loaded its view and the setting is
// read at that moment. Tile 0 is selected by code and stays unreported; the command-click reports
// just the newly added s2, not the whole selection.
TEST_F(VXOverviewCollectionViewControllerTests, WithMultipleSelectionNewSelectionsArriveAsASet) {
  const auto multiple = Controller::make();
  multiple->setAllowsMultipleSelection(true);
  multiple->setDelegate(delegate);
  host->addSubview(multiple->view());
  multiple->setItems(makeItems(3));
  const auto g = multiple->collectionView();
  ASSERT_TRUE(g->allowsMultipleSelection());
  g->setSelectionIndexPaths(ns::Set::make(std::vector{ns::IndexPath::make(0, 0)}));
  const auto frame = g->frameForItemAtIndexPath(ns::IndexPath::make(2, 0));
  driver.click(g, 0, {frame.midX(), frame.midY()}, ns::Event::command);
  EXPECT_EQ(delegate->heard, std::vector<std::string>{"select s2"});
}

// Registered before main runs. The first interface has a view but connects no grid; the second
// supplies a tile of the base class, so making an overview tile from it has to fail.
const bool variantsAdded = [] {
  ns::InterfaceBuilders::addView("VXOverviewCollectionViewControllerTestsNoGrid", [](const objc::Id&) {
    return ns::View::make({0, 0, 100, 100});
  });
  ns::InterfaceBuilders::addObjects("VXOverviewCollectionViewControllerTestsPlainTile", [](const objc::Id&) {
    return objc::Array{objc::Value(ns::CollectionViewItem::make())};
  });
  return true;
}();

TEST(VXOverviewCollectionViewControllerDeathTests, ProgrammingErrorsStopWithTheirMessages) {
  // This style starts the test program afresh for each death check, and the registrations above
  // run again in that process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(variantsAdded);
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXOverviewCollectionViewController")), "initWithNibName:bundle:",
                          objc::Value(), objc::Value()),
               "init\\(nibName:bundle:\\)");
  EXPECT_DEATH(Controller::make(Controller::interfaceFileName, "NoSuchTileFile")->view(),
               "Failed to load nib named NoSuchTileFile");
  EXPECT_DEATH(Controller::make("VXOverviewCollectionViewControllerTestsNoGrid")->view(),
               "collectionView is nil in configureCollectionView");
  // The tile file is read as tiles are made, so the view, one item and a forced layout are needed
  // to reach the failure.
  EXPECT_DEATH(
      {
        const auto controller = Controller::make(Controller::interfaceFileName, "VXOverviewCollectionViewControllerTestsPlainTile");
        controller->view();
        controller->setItems(makeItems(1));
        controller->collectionView()->layoutItems();
      },
      "collectionView.makeItem failed to create item of VXOverviewCollectionViewItem");
  // A bundle over an empty folder holds no images, so the lookup must fail with the image's name
  // in the message.
  TemporaryFolder folder;
  const auto empty = ns::Bundle::atPath(folder.path());
  EXPECT_DEATH(Controller::requiredImage(*empty, Controller::imageAutoAdjustOff),
               "Failed to retrieve image named \"AutoAdjustZoomTemplate\"");
}

// The delegate here is known only through its selectors. The view is loaded before the slider is
// fetched, and one item is set because an empty grid ignores the slider.
TEST(VXOverviewCollectionViewControllerRuntimeTests, AForeignDelegateHearsTheUsersZoom) {
  std::vector<std::string> heard;
  const auto foreign = objc::ForeignObject::make(
      {"VXOverviewCollectionViewControllerDelegate"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
        // The first argument is the controller and the second the level; to_string writes six
        // decimals, hence "0.750000".
        heard.push_back(std::string(selector.name()) + " " + std::to_string(args[1].doubleValue()));
        return objc::Value();
      });
  const objc::Value controller = objc::send(objc::Value(objc::getClass("VXOverviewCollectionViewController")), "init");
  objc::send(controller, "setDelegate:", objc::Value(foreign));
  objc::send(controller, "view");
  objc::send(controller, "setItems:", objc::Array{objc::Value(VXOverviewItem::make())});
  const auto slider = objc::send<Ref<ns::Slider>>(controller, "sliderZoom");
  ASSERT_NE(slider, nullptr);
  slider->setDoubleValue(0.75);
  objc::send(controller, "sliderZoom_action:", objc::Value(slider));
  EXPECT_EQ(heard, std::vector<std::string>{"overviewCollectionViewController:didChangeZoomLevel: 0.750000"});
  EXPECT_FALSE(objc::send<bool>(controller, "automaticallyAdjustZoomLevel"));

  // A null coder has nothing to read, so the object must start with the same defaults as one made
  // by init.
  const objc::Value archived = objc::send(
      objc::send(objc::Value(objc::getClass("VXOverviewCollectionViewController")), "alloc"), "initWithCoder:", objc::Value());
  EXPECT_DOUBLE_EQ(objc::send<double>(archived, "zoomLevel"), 0.28);
  EXPECT_TRUE(objc::send<bool>(archived, "automaticallyAdjustZoomLevel"));
}

}  // namespace
