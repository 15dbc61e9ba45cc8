/*
 * Tests the Touch Bar controller from the outside: a scripted user touches items, a recording
 * delegate collects what is heard, and a recording localizer shows which strings were asked for.
 * The fixture covers the bar from the regular interface file, while small builders registered
 * under other names stand for broken files. Separate suites cover the errors that end the process
 * and the path where the controller, the resources and the delegate are reached only through the
 * runtime.
 */
#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CustomTouchBarItem.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/SegmentedControl.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Controller = VXMainTouchBarController;
using Resources = VXMainTouchBarControllerResources;

// Counts each operation it hears; a sort is written with its two flags.
class CountingDelegate final : public VXMainTouchBarControllerDelegate {
 public:
// The key is the method's own name, produced by the preprocessor, so the expected strings below
// have no selector colon.
#define VX_COUNT(name) \
  void name(const Ref<Controller>&) override { ++heard[#name]; }
  VX_COUNT(mainTouchBarControllerDidTriggerFilterFavorites)
  VX_COUNT(mainTouchBarControllerDidTriggerSearch)
  VX_COUNT(mainTouchBarControllerDidTriggerEditObject)
  VX_COUNT(mainTouchBarControllerDidTriggerDeleteObject)
  VX_COUNT(mainTouchBarControllerDidTriggerCopyUsername)
  VX_COUNT(mainTouchBarControllerDidTriggerCopyPassword)
  VX_COUNT(mainTouchBarControllerDidTriggerSaveScreenshot)
  VX_COUNT(mainTouchBarControllerDidTriggerSaveScreenshotAs)
  VX_COUNT(mainTouchBarControllerDidTriggerCopyScreenshotToClipboard)
  VX_COUNT(mainTouchBarControllerDidTriggerRevealScreenshotDirectoryInFinder)
#undef VX_COUNT
  void mainTouchBarControllerSort(const Ref<Controller>&, bool custom, bool subfolders) override {
    // Builds one of four keys: "sort", "sort custom", "sort subfolders" or "sort custom
    // subfolders".
    ++heard[std::string("sort") + (custom ? " custom" : "") + (subfolders ? " subfolders" : "")];
  }
  // Tests compare the whole map, so an extra or repeated call fails them just as a lacking one
  // does.
  std::map<std::string, int> heard;
};

// Makes a separate object for each field, with widths from 10 to 18. The assertions compare
// references, so an image placed on the wrong item is noticed.
Resources::Images images() {
  Resources::Images made;
  double width = 10;
  for (auto* each : {&made.showOnlyFavoritesEnabled, &made.showOnlyFavoritesDisabled, &made.search, &made.editObject,
                     &made.deleteObject, &made.copyUsername, &made.copyPassword, &made.sort, &made.screenshot})
    *each = ns::Image::make({width++, 10});
  return made;
}

// Gives null when the item is null, is not a custom item, or shows something other than a button.
// Most callers dereference the result at once, so a wrong kind of view crashes the test.
Ref<ns::Button> button(const Ref<ns::TouchBarItem>& item) {
  const auto custom = std::dynamic_pointer_cast<ns::CustomTouchBarItem>(item);
  return custom ? std::dynamic_pointer_cast<ns::Button>(custom->view()) : nullptr;
}

// The counterpart of button() for items whose view is a segmented control, with null in the same
// cases.
Ref<ns::SegmentedControl> segments(const Ref<ns::TouchBarItem>& item) {
  const auto custom = std::dynamic_pointer_cast<ns::CustomTouchBarItem>(item);
  return custom ? std::dynamic_pointer_cast<ns::SegmentedControl>(custom->view()) : nullptr;
}

// Member order matters: the controller's initializer uses the images and the localizer, so both
// must be declared before it. The fixture also owns the delegate, which the controller holds only
// weakly.
class VXMainTouchBarControllerTests : public ::testing::Test {
 protected:
  // Members are initialized before this body runs, so the delegate already exists here.
  VXMainTouchBarControllerTests() { controller->setDelegate(delegate); }

  Resources::Images given = images();
  RecordingLocalizer localizer;
  Ref<Controller> controller = Controller::make(localizer.localizer(), Resources::make(given));
  std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
  UserDriver driver;
};

TEST_F(VXMainTouchBarControllerTests, TheMainBarsArrangementsImagesAndTitles) {
  const auto bar = controller->touchBar();
  ASSERT_NE(bar, nullptr);
  const std::string space = ns::TouchBar::fixedSpaceLarge;
  const auto id = [](const auto& item) { return item->identifier(); };
  // Seven items in four groups, each group led by a large space. The screenshot popover is left
  // out on purpose and appears only in the allowed list below.
  EXPECT_EQ(bar->defaultItemIdentifiers(),
            (std::vector<std::string>{space, id(controller->touchBarItemMainSearch()),
                                      id(controller->touchBarItemMainShowOnlyFavorites()), space,
                                      id(controller->touchBarItemMainEditObject()),
                                      id(controller->touchBarItemMainDeleteObject()), space,
                                      id(controller->touchBarItemMainCopyUsername()),
                                      id(controller->touchBarItemMainCopyPassword()), space,
                                      id(controller->touchBarItemMainSort())}));
  // Eight items, the seven above and the screenshot popover, without the spaces.
  EXPECT_EQ(bar->customizationAllowedItemIdentifiers(),
            (std::vector<std::string>{id(controller->touchBarItemMainSearch()),
                                      id(controller->touchBarItemMainShowOnlyFavorites()),
                                      id(controller->touchBarItemMainEditObject()),
                                      id(controller->touchBarItemMainDeleteObject()),
                                      id(controller->touchBarItemMainCopyUsername()),
                                      id(controller->touchBarItemMainCopyPassword()),
                                      id(controller->touchBarItemMainSort()), id(controller->touchBarItemMainScreenshot())}));
  // Until the user customizes the bar, it shows the default arrangement.
  EXPECT_EQ(bar->itemIdentifiers(), bar->defaultItemIdentifiers());

  EXPECT_EQ(button(controller->touchBarItemSortSort())->title(), "Sort");
  // This title ends in the single ellipsis character, while "Save Screenshot As..." below ends in
  // three dots. The comparison is exact, so the two are not interchangeable.
  EXPECT_EQ(button(controller->touchBarItemSortCustomSort())->title(), "Custom Sort\u2026");
  EXPECT_EQ(segments(controller->touchBarItemSortApplyToSubfolders())->labelForSegment(0), "Apply to sub-folders");
  EXPECT_EQ(button(controller->touchBarItemScreenshotSaveScreenshot())->title(), "Save Screenshot");
  EXPECT_EQ(button(controller->touchBarItemScreenshotSaveScreenshotAs())->title(), "Save Screenshot As...");
  EXPECT_EQ(button(controller->touchBarItemScreenshotCopyScreenshotToClipboard())->title(), "Copy Screenshot to Clipboard");
  EXPECT_EQ(button(controller->touchBarItemScreenshotRevealScreenshotDirectoryInFinder())->title(),
            "Reveal Screenshots Directory in Finder");
  // The localizer must be asked for the text without the ellipsis; a lookup of the full title
  // would leave this count at zero.
  EXPECT_EQ(localizer.count("Custom Sort"), 1u) << "the ellipsis is added after translation";

  EXPECT_EQ(button(controller->touchBarItemMainSearch())->image(), given.search);
  EXPECT_EQ(button(controller->touchBarItemMainEditObject())->image(), given.editObject);
  EXPECT_EQ(button(controller->touchBarItemMainDeleteObject())->image(), given.deleteObject);
  EXPECT_EQ(button(controller->touchBarItemMainCopyUsername())->image(), given.copyUsername);
  EXPECT_EQ(button(controller->touchBarItemMainCopyPassword())->image(), given.copyPassword);
  // A popover carries its image on its collapsed form, so it is read from the item itself and not
  // through button().
  EXPECT_EQ(controller->touchBarItemMainSort()->collapsedRepresentationImage(), given.sort);
  EXPECT_EQ(controller->touchBarItemMainScreenshot()->collapsedRepresentationImage(), given.screenshot);
}

TEST_F(VXMainTouchBarControllerTests, TheFavouritesFilterShowsTheStateItIsGiven) {
  const auto favorites = segments(controller->touchBarItemMainShowOnlyFavorites());
  ASSERT_NE(favorites, nullptr);
  EXPECT_EQ(favorites->imageForSegment(0), given.showOnlyFavoritesDisabled);
  EXPECT_FALSE(favorites->isSelectedForSegment(0));
  // The second pass sets the state that is already set and expects no change, which would catch a
  // setter that toggles.
  for (int time = 0; time < 2; ++time) {
    // Goes through the selector, while the reset below calls the C++ method, so both routes are
    // covered.
    objc::send(objc::Value(controller), "setShowOnlyFavorites:", true);
    EXPECT_TRUE(controller->showOnlyFavorites());
    EXPECT_TRUE(favorites->isSelectedForSegment(0));
    EXPECT_EQ(favorites->imageForSegment(0), given.showOnlyFavoritesEnabled);
  }
  controller->setShowOnlyFavorites(false);
  EXPECT_FALSE(favorites->isSelectedForSegment(0));
  EXPECT_EQ(favorites->imageForSegment(0), given.showOnlyFavoritesDisabled);
  // Changing the state from code must not come back as a touch, or an owner that answers touches
  // by setting the state would hear its own change.
  EXPECT_TRUE(delegate->heard.empty());
}

TEST_F(VXMainTouchBarControllerTests, EveryTouchReachesItsOperationOnce) {
  const auto bar = controller->touchBar();
  const auto id = [](const auto& item) { return item->identifier(); };
  // Puts all eight items on the bar, because the screenshot popover is not there by default.
  driver.customize(bar, {id(controller->touchBarItemMainSearch()), id(controller->touchBarItemMainShowOnlyFavorites()),
                         id(controller->touchBarItemMainEditObject()), id(controller->touchBarItemMainDeleteObject()),
                         id(controller->touchBarItemMainCopyUsername()), id(controller->touchBarItemMainCopyPassword()),
                         id(controller->touchBarItemMainSort()), id(controller->touchBarItemMainScreenshot())});
  // The popovers are touched first, as the sort and screenshot items in the table belong to the
  // bars behind them.
  driver.touch(bar, id(controller->touchBarItemMainSort()));
  driver.touch(bar, id(controller->touchBarItemMainScreenshot()));
  // Pairs each item with the key its touch must produce. Sub-folders has not been touched yet, so
  // the two sorts are expected without that flag.
  const std::vector<std::pair<Ref<ns::TouchBarItem>, std::string>> touches{
      {controller->touchBarItemMainSearch(), "mainTouchBarControllerDidTriggerSearch"},
      {controller->touchBarItemMainShowOnlyFavorites(), "mainTouchBarControllerDidTriggerFilterFavorites"},
      {controller->touchBarItemMainEditObject(), "mainTouchBarControllerDidTriggerEditObject"},
      {controller->touchBarItemMainDeleteObject(), "mainTouchBarControllerDidTriggerDeleteObject"},
      {controller->touchBarItemMainCopyUsername(), "mainTouchBarControllerDidTriggerCopyUsername"},
      {controller->touchBarItemMainCopyPassword(), "mainTouchBarControllerDidTriggerCopyPassword"},
      {controller->touchBarItemSortSort(), "sort"},
      {controller->touchBarItemSortCustomSort(), "sort custom"},
      {controller->touchBarItemScreenshotSaveScreenshot(), "mainTouchBarControllerDidTriggerSaveScreenshot"},
      {controller->touchBarItemScreenshotSaveScreenshotAs(), "mainTouchBarControllerDidTriggerSaveScreenshotAs"},
      {controller->touchBarItemScreenshotCopyScreenshotToClipboard(),
       "mainTouchBarControllerDidTriggerCopyScreenshotToClipboard"},
      {controller->touchBarItemScreenshotRevealScreenshotDirectoryInFinder(),
       "mainTouchBarControllerDidTriggerRevealScreenshotDirectoryInFinder"},
  };
  for (const auto& [item, operation] : touches) {
    // Clearing before each touch makes the map hold this touch alone, so equality with a count of
    // 1 shows that it was reported once and that nothing else was.
    delegate->heard.clear();
    driver.touch(bar, item->identifier());
    EXPECT_EQ(delegate->heard, (std::map<std::string, int>{{operation, 1}})) << operation;
  }
  EXPECT_FALSE(controller->showOnlyFavorites()) << "the filter's touch only tells the delegate";

  // One touch turns sub-folders on, and it stays on for both sorts. The touch adds no entry of its
  // own: the map holds only the two sorts.
  delegate->heard.clear();
  driver.touch(bar, id(controller->touchBarItemSortApplyToSubfolders()));
  driver.touch(bar, id(controller->touchBarItemSortSort()));
  driver.touch(bar, id(controller->touchBarItemSortCustomSort()));
  EXPECT_EQ(delegate->heard, (std::map<std::string, int>{{"sort subfolders", 1}, {"sort custom subfolders", 1}}));

  // With no delegate, every touch must pass quietly; finishing the loop is the check.
  controller->setDelegate(nullptr);
  for (const auto& [item, operation] : touches) driver.touch(bar, item->identifier());
}

TEST_F(VXMainTouchBarControllerTests, TheScreenshotPopoverAppearsOnlyOnceTheUserAddsIt) {
  const auto bar = controller->touchBar();
  const auto screenshot = controller->touchBarItemMainScreenshot()->identifier();
  const auto shown = [&] {
    return std::ranges::find(bar->itemIdentifiers(), screenshot) != bar->itemIdentifiers().end();
  };
  EXPECT_FALSE(shown());
  // One unknown identifier makes the whole request fail: the screenshot popover is allowed, yet it
  // is not added either.
  EXPECT_FALSE(bar->customize({screenshot, "com.example.unknown"})) << "only allowed identifiers";
  EXPECT_FALSE(shown());
  // The same popover is accepted here next to a space, although the allowed list does not name
  // spaces.
  driver.customize(bar, {ns::TouchBar::fixedSpaceLarge, screenshot});
  EXPECT_TRUE(shown());
  EXPECT_EQ(bar->itemForIdentifier(screenshot), controller->touchBarItemMainScreenshot());
  EXPECT_EQ(bar->itemForIdentifier("com.example.unknown"), nullptr);
}

// Registers the broken interface files while this source file's globals are initialized, before
// its tests run. The tests that need them assert the flag.
const bool variantsAdded = [] {
  // Returns a null view, which makes this file one that is found but cannot be instantiated.
  ns::InterfaceBuilders::addView("VXMainTouchBarTestsFailing", [](const objc::Id&) { return Ref<ns::View>(); });
  // Loads successfully but connects nothing, so the search item is the first one reported as nil.
  ns::InterfaceBuilders::addObjects("VXMainTouchBarTestsNoSearch", [](const objc::Id&) { return objc::Array{}; });
  // Connects the main bar and its items apart from the screenshot popover, so that the check gets
  // past the others and stops at that one.
  ns::InterfaceBuilders::addObjects("VXMainTouchBarTestsNoScreenshot", [](const objc::Id& owner) {
    const objc::Value o(owner);
    // The controller's item outlets are weak. Returning the items as top-level objects keeps them
    // alive; without that they would be gone when this builder ends, and the wrong item would be
    // reported.
    objc::Array kept;
    // The bar needs no place in the array, because the controller holds it strongly.
    objc::send(o, "setTouchBarMain:", ns::TouchBar::make());
    for (const char* setter : {"setTouchBarItemMainSearch:", "setTouchBarItemMainShowOnlyFavorites:",
                               "setTouchBarItemMainEditObject:", "setTouchBarItemMainDeleteObject:",
                               "setTouchBarItemMainCopyUsername:", "setTouchBarItemMainCopyPassword:"}) {
      kept.emplace_back(std::make_shared<ns::TouchBarItem>("x"));
      objc::send(o, setter, kept.back());
    }
    kept.emplace_back(ns::PopoverTouchBarItem::make("sort"));
    objc::send(o, "setTouchBarItemMainSort:", kept.back());
    return kept;
  });
  return true;
}();

TEST_F(VXMainTouchBarControllerTests, AMissingOrFailingInterfaceFileIsLoggedAndLeavesNoBar) {
  ASSERT_TRUE(variantsAdded);
  std::vector<std::string> lines;
  // The sink refers to the local vector, so it has to be removed before the vector goes out of
  // scope.
  ns::setSystemLogSink([&](std::string_view line) { lines.emplace_back(line); });
  // No builder is registered under this name, so the load fails one step earlier than in the case
  // below, with a different log line.
  const auto missing = Controller::make(localizer.localizer(), Resources::make(given), "VXMainTouchBarTestsMissing");
  const auto failing = Controller::make(localizer.localizer(), Resources::make(given), "VXMainTouchBarTestsFailing");
  ns::setSystemLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Error: Failed to load nib named \"VXMainTouchBarTestsMissing\"",
                       "Error: Failed to instantiate top level objects from nib named \"VXMainTouchBarTestsFailing\""}));
  // Both controllers must remain usable without a bar: setting the filter does nothing harmful,
  // and the actions still reach the delegate.
  for (const auto& without : {missing, failing}) {
    EXPECT_EQ(without->touchBar(), nullptr);
    without->setDelegate(delegate);
    without->setShowOnlyFavorites(true);
    without->touchBarItemMainSearch_action({});
    without->touchBarItemSortSort_action({});
  }
  // One call from each of the two controllers gives 2. The sorts carry no sub-folders flag, as
  // there is no item to read it from.
  EXPECT_EQ(delegate->heard, (std::map<std::string, int>{{"mainTouchBarControllerDidTriggerSearch", 2}, {"sort", 2}}));

  const auto localizerValue = localizer.object();
  // Passes an empty value for the resources through the runtime initializer; the null must surface
  // as an exception and not as a failed load.
  EXPECT_THROW(objc::send(objc::Value(objc::getClass("VXMainTouchBarController")), "initWithLocalizer:resources:",
                          localizerValue, objc::Value()),
               ns::Exception);
  // Removes a single image from an otherwise complete set to show that one gap is enough to be
  // refused.
  auto lacking = given;
  lacking.sort = nullptr;
  EXPECT_THROW(Resources::make(lacking), ns::Exception);
}

TEST(VXMainTouchBarControllerDeathTests, ProgrammingErrorsStop) {
  // In this style googletest runs the program again for each death test instead of only forking,
  // which suits a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(variantsAdded);
  // Plain init is closed for both classes. The pattern is a regular expression, so the parentheses
  // are escaped.
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXMainTouchBarController")), "init"), "init\\(\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXMainTouchBarControllerResources")), "init"),
               "init\\(\\) has not been implemented");
  RecordingLocalizer localizer;
  EXPECT_DEATH(Controller::make(localizer.localizer(), Resources::make(images()), "VXMainTouchBarTestsNoSearch"),
               "touchBarItemMainSearch is nil");
  EXPECT_DEATH(Controller::make(localizer.localizer(), Resources::make(images()), "VXMainTouchBarTestsNoScreenshot"),
               "touchBarItemMainScreenshot is nil");
}

// Uses selectors from creation to touch, so it covers the method tables and the delegate adapter,
// which direct C++ calls would bypass.
TEST(VXMainTouchBarControllerRuntimeTests, AForeignDelegateHearsTouchesThroughTheRuntime) {
  RecordingLocalizer localizer;
  std::vector<std::string> heard;
  const auto foreign = objc::ForeignObject::make({"VXMainTouchBarControllerDelegate"},
                                                 [&](objc::Selector selector, std::span<const objc::Value> args) {
                                                   std::string line(selector.name());
                                                   // Starts at 1 because argument 0 is the controller.
                                                   // The remaining ones are the sort flags, so a touch
                                                   // without flags is recorded as the bare selector.
                                                   for (std::size_t i = 1; i < args.size(); ++i)
                                                     line += args[i].boolValue() ? " YES" : " NO";
                                                   heard.push_back(line);
                                                   // The delegate's methods return nothing, so an empty
                                                   // value is the answer.
                                                   return objc::Value();
                                                 });
  const auto i = images();
  const objc::Value resources = objc::send(
      objc::Value(objc::getClass("VXMainTouchBarControllerResources")),
      "initWithShowOnlyFavoritesEnabledImage:showOnlyFavoritesDisabledImage:searchImage:editObjectImage:"
      "deleteObjectImage:copyUsernameImage:copyPasswordImage:sortImage:screenshotImage:",
      i.showOnlyFavoritesEnabled, i.showOnlyFavoritesDisabled, i.search, i.editObject, i.deleteObject, i.copyUsername,
      i.copyPassword, i.sort, i.screenshot);
  // Reading one image back shows that the positional initializer put it in the matching field.
  EXPECT_EQ(objc::send<Ref<ns::Image>>(resources, "sortImage"), i.sort);
  const objc::Value controller = objc::send(objc::Value(objc::getClass("VXMainTouchBarController")),
                                            "initWithLocalizer:resources:", localizer.object(), resources);
  // The foreign object stays owned by this test, since the controller keeps only a weak reference.
  objc::send(controller, "setDelegate:", objc::Value(foreign));
  UserDriver driver;
  const auto bar = objc::send<Ref<ns::TouchBar>>(controller, "touchBar");
  ASSERT_NE(bar, nullptr);
  driver.touch(bar, objc::send<Ref<ns::TouchBarItem>>(controller, "touchBarItemMainSearch")->identifier());
  driver.touch(bar, objc::send<Ref<ns::TouchBarItem>>(controller, "touchBarItemMainSort")->identifier());
  driver.touch(bar, objc::send<Ref<ns::TouchBarItem>>(controller, "touchBarItemSortCustomSort")->identifier());
  // YES for the custom sort and NO for sub-folders, which was never touched. Opening the sort
  // popover left no entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"mainTouchBarControllerDidTriggerSearch:",
                                             "mainTouchBarControllerSort:usingCustomSort:applyToSubfolders: YES NO"}));
}

}  // namespace
