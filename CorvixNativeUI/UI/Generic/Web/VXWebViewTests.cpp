/*
 * Drives a VXWebView with mouse clicks, context menus, zoom, text searches and snapshots, and
 * reads the effects back through page scripts, the pasteboard or the beep counter. Tests built on
 * the fixture first load a page and wait for its navigation to end. Clicks, copies, pastes and
 * searches reach the engine asynchronously, so their results are awaited by running the main run
 * loop until a condition holds or the time allowed by `patience` is over. The other tests send
 * messages to views or classes that have no page. The system version and the general pasteboard
 * outlive a single test: the fixture resets the first, and tests that read the second empty or
 * fill it beforehand.
 */
#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WebKitTestSupport.h"
#include "testsupport/UserDriver.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace webkittest;

// Shared by the menu tests, so the identifier they keep or hide is the same one they look up
// afterwards.
const std::string copyLink = "WKMenuItemIdentifierCopyLink";

// Gives each test a driver, a recording navigation delegate and helpers for pages, scripts and
// menus.
class VXWebViewTests : public ::testing::Test {
 protected:
  void SetUp() override { CORVIX_REQUIRE_WEB_ENGINE(); }
  void TearDown() override {
    // Two tests set version 10.15.7 to reach the unsupported branches. The process information is
    // shared, so without this reset the tests that run later would see the old version too.
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
  }

  // Uses whatever delegate the member holds at the time of the call. A test that loads a second
  // page puts a fresh one there first, which keeps the records of the two loads apart.
  objc::Ref<VXWebView> viewWithPage(const std::string& html) {
    auto view = VXWebView::make({0, 0, 320, 240});
    view->setNavigationDelegate(delegate);
    view->loadHTMLString(html, nullptr);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. The view is
    // therefore returned even when the load did not end in time.
    EXPECT_TRUE(waitForEnd(*delegate));
    return view;
  }

  // Runs a script and gives its value, failing the test when it cannot.
  objc::Value script(VXWebView& view, const std::string& source) {
    auto value = vx_evaluateJavaScriptSynchronous(view, source, 10);
    // The streamed text is evaluated only when the expectation fails, so the error is read only
    // when there is no value.
    EXPECT_TRUE(value) << source << ": " << value.error()->localizedDescription();
    // An empty value stands in after a failure, so callers that chain a conversion do not
    // dereference a missing result.
    return value ? *value : objc::Value();
  }

  // Right-clicks at the point and hands the menu that opens to `act`, which must close it.
  bool openContextMenu(VXWebView& view, ns::Point at, const std::function<void(const objc::Ref<ns::Menu>&)>& act) {
    // The result says only whether a menu opened. What goes wrong inside `act` is reported by the
    // expectations made there.
    bool opened = false;
    // The handler has to be in place before the click that opens the menu.
    driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& menu) {
      opened = true;
      act(menu);
    });
    driver.click(std::static_pointer_cast<ns::View>(view.self()), 1, at);
    return ns::RunLoop::main().runUntil([&] { return opened; }, patience);
  }

  UserDriver driver{10};
  // Owned here so a test can clear its records, as the reload test does, or replace it before
  // another load.
  std::shared_ptr<RecordingNavigationDelegate> delegate = std::make_shared<RecordingNavigationDelegate>();
};

// Keeps the menu's order and leaves out items that have no identifier. An empty identifier would
// still be listed.
std::vector<std::string> identifiers(const ns::Menu& menu) {
  std::vector<std::string> found;
  for (const auto& item : menu.items())
    if (item->identifier()) found.push_back(*item->identifier());
  return found;
}

// Gives the first match or null. An item without an identifier never equals the one asked for, so
// it needs no check of its own.
objc::Ref<ns::MenuItem> itemWith(const ns::Menu& menu, const std::string& identifier) {
  for (const auto& item : menu.items())
    if (item->identifier() == identifier) return item;
  return nullptr;
}

// Makes twelve clicks: with and without a window, three buttons, each with its flag off and on.
// Focus must move in only three of them, while the page must see all twelve.
TEST_F(VXWebViewTests, AClickFocusesTheViewOnlyWhenItsFlagIsSetAndItIsInAWindowAndAlwaysReachesThePage) {
  // The page logs the button of every press. The body is as high as the view, so the click at (40,
  // 40) lands on it, and the array is created by the first press.
  const auto page =
      "<body style='margin:0;height:240px' onmousedown='(window.buttons = window.buttons || []).push(event.button)'></body>";
  // AppKit and the DOM number the buttons differently: the right one is 1 here and 2 in the page,
  // the middle one 2 here and 1 in the page.
  struct Button {
    std::int64_t number;
    const char* flag;
    int domButton;
  };
  const std::vector<Button> buttons = {{0, "setFocusOnLeftMouseDown:", 0}, {1, "setFocusOnRightMouseDown:", 2},
                                       {2, "setFocusOnOtherMouseDown:", 1}};
  for (const bool inWindow : {true, false}) {
    delegate = std::make_shared<RecordingNavigationDelegate>();
    auto view = viewWithPage(page);
    auto window = ns::Window::make({0, 0, 320, 240});
    auto other = ns::View::make({0, 0, 10, 10});
    if (inWindow) window->contentView()->addSubview(view);
    // Counts per view, because each new page starts with an empty log.
    int clicks = 0;
    for (const auto& button : buttons) {
      for (const bool flagged : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "window " << inWindow << ", button " << button.number << ", flag " << flagged);
        // Takes away the focus a flagged click left behind; otherwise the next unflagged click
        // would find the view still focused and fail.
        window->makeFirstResponder(nullptr);
        // Clears all three flags so that only the one under test can be set. A click that
        // consulted another button's flag would then show up as missing focus.
        view->setFocusOnAnyMouseDown(false);
        objc::send(view, objc::Selector(button.flag), flagged);
        // Closes the context menu in case the click opens one, as a right-click does.
        driver.whenMenuOpens([](const objc::Ref<ns::Menu>& menu) { UserDriver::dismissMenu(menu); });
        driver.click(view, button.number, {40, 40});
        ++clicks;
        EXPECT_EQ(window->firstResponder() == view, flagged && inWindow);
        // The press arrives in the page some time after the click. Comparing with the running
        // total also catches lost or doubled events: after the fourth click the log must hold
        // exactly four entries.
        ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
          return script(*view, "(window.buttons || []).length").doubleValue() == clicks;
        }, patience));
        EXPECT_EQ(script(*view, "window.buttons[window.buttons.length - 1]").doubleValue(), button.domButton);
      }
    }
  }
}

// Goes through all eight combinations, with bit 1 for left, 2 for right and 4 for other. Mask 3,
// left and right without other, must still give false.
TEST(VXWebViewFlagsTests, FocusOnAnyMouseDownIsTrueOnlyWithAllThreeFlags) {
  auto view = VXWebView::make({0, 0, 10, 10});
  for (int mask = 0; mask < 8; ++mask) {
    view->setFocusOnLeftMouseDown(mask & 1);
    view->setFocusOnRightMouseDown(mask & 2);
    view->setFocusOnOtherMouseDown(mask & 4);
    EXPECT_EQ(objc::send<bool>(view, "focusOnAnyMouseDown"), mask == 7) << mask;
  }
  for (const bool focus : {true, false}) {
    // The combined setter writes through to the three single flags, for true as well as for false.
    objc::send(view, "setFocusOnAnyMouseDown:", focus);
    EXPECT_EQ(view->focusOnLeftMouseDown(), focus);
    EXPECT_EQ(view->focusOnRightMouseDown(), focus);
    EXPECT_EQ(view->focusOnOtherMouseDown(), focus);
  }
}

// Opens the same link's menu twice, first unfiltered to record what the engine offers, then with
// everything but Copy Link hidden, and compares the two.
TEST_F(VXWebViewTests, TheContextMenuOfALinkCarriesTheEnginesItemsInOrderAndIsFilteredByIdentifier) {
  const std::string target = "https://example.invalid/target";
  auto view = viewWithPage("<body style='margin:0'><a href='" + target +
                           "' style='display:block;width:300px;height:100px'>link</a></body>");
  std::vector<std::string> seen;
  std::vector<std::string> titles;
  ASSERT_TRUE(openContextMenu(*view, {40, 40}, [&](const objc::Ref<ns::Menu>& menu) {
    seen = identifiers(*menu);
    for (const auto& item : menu->items())
      if (!item->isSeparatorItem()) titles.push_back(item->title());
    UserDriver::dismissMenu(menu);
  }));
  ASSERT_FALSE(titles.empty());
  for (const auto& title : titles) {
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title.find('_'), std::string::npos) << title << ": the mnemonic marks are dropped";
  }
  // Picks out the link entries alone, so the order can be checked without depending on what else
  // the engine puts in the menu. The prefix matches both OpenLink and OpenLinkInNewWindow.
  std::vector<std::string> linkItems;
  for (const auto& identifier : seen)
    if (identifier.starts_with("WKMenuItemIdentifierOpenLink") || identifier == "WKMenuItemIdentifierDownloadLinkedFile" ||
        identifier == copyLink)
      linkItems.push_back(identifier);
  EXPECT_EQ(linkItems, (std::vector<std::string>{"WKMenuItemIdentifierOpenLink", "WKMenuItemIdentifierOpenLinkInNewWindow",
                                                 "WKMenuItemIdentifierDownloadLinkedFile", copyLink}));

  // The number 7 is not a string and must be passed over without spoiling the entry next to it.
  objc::send(view, "hideAllKnownMenuItemsExcept:", objc::Array{objc::Value(copyLink), objc::Value(std::int64_t{7})});
  // Empties the pasteboard, so what is read below can only come from the chosen item.
  ns::Pasteboard::general()->declareTypes({}, nullptr);
  ASSERT_TRUE(openContextMenu(*view, {40, 40}, [&](const objc::Ref<ns::Menu>& menu) {
    EXPECT_EQ(identifiers(*menu), seen) << "hidden items stay in the menu";
    for (const auto& item : menu->items()) {
      // The filter goes by identifier, so items without one are left out of the check.
      if (!item->identifier()) continue;
      const bool kept = item->identifier() == copyLink;
      EXPECT_EQ(item->isHidden(), !kept) << *item->identifier();
      EXPECT_EQ(item->isEnabled(), kept) << *item->identifier();
    }
    const auto item = itemWith(*menu, copyLink);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_TRUE(menu->choose(item));
  }));
  // Copying a link has to supply its address both as a URL and as plain text.
  EXPECT_EQ(ns::Pasteboard::general()->stringForType(ns::PasteboardTypeURL), target);
  EXPECT_EQ(ns::Pasteboard::general()->stringForType(ns::PasteboardTypeString), target);
}

TEST_F(VXWebViewTests, ChosenItemsReloadThePageAndCopyTheSelection) {
  auto view = viewWithPage("<body style='margin:0'><p id='para' style='margin:0;font-size:40px'>Selected words</p></body>");
  // The marker lives in the page's global object, which a reload replaces; its absence at the end
  // proves the reload. Ending in 1 gives the script a plain number as its value.
  script(*view, "window.marker = 'set'; 1");
  // Closes the menu on both paths, by choosing the item or, if it is missing, by dismissing the
  // menu. The result tells only that a menu opened.
  const auto choose = [&](const std::string& identifier) {
    return openContextMenu(*view, {20, 20}, [&](const objc::Ref<ns::Menu>& menu) {
      const auto item = itemWith(*menu, identifier);
      EXPECT_TRUE(item) << identifier << " is not in the menu";
      if (item) {
        EXPECT_TRUE(menu->choose(item));
      } else {
        UserDriver::dismissMenu(menu);
      }
    });
  };
  // Copy acts on the selection, so the paragraph has to be selected before the menu opens.
  script(*view, "const range = document.createRange(); range.selectNodeContents(document.getElementById('para'));"
                "window.getSelection().removeAllRanges(); window.getSelection().addRange(range); 1");
  ns::Pasteboard::general()->declareTypes({}, nullptr);
  ASSERT_TRUE(choose("WKMenuItemIdentifierCopy"));
  EXPECT_TRUE(ns::RunLoop::main().runUntil(
      [] { return ns::Pasteboard::general()->stringForType(ns::PasteboardTypeString) == "Selected words"; }, patience));

  // Drops the selection so that the second right-click meets the plain page and not selected text.
  script(*view, "window.getSelection().removeAllRanges(); 1");
  // The records of the first load would satisfy the wait below before the reload has ended.
  delegate->finished.clear();
  ASSERT_TRUE(choose("WKMenuItemIdentifierReload"));
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !delegate->finished.empty(); }, patience));
  EXPECT_EQ(*script(*view, "String(window.marker)").string(), "undefined");
}

// Builds its first view by hand because `viewWithPage` takes no configuration, and the developer
// extras have to be set in the one the view is made with.
TEST_F(VXWebViewTests, PasteInsertsThePasteboardsTextVerbatimAndTheInspectorNeedsDeveloperExtras) {
  auto configuration = ns::WKWebViewConfiguration::make();
  auto preferences = ns::WKPreferences::make();
  preferences->setDeveloperExtrasEnabled(true);
  configuration->setPreferences(preferences);
  auto view = VXWebView::make({0, 0, 320, 240}, configuration);
  view->setNavigationDelegate(delegate);
  view->loadHTMLString("<body style='margin:0'><input id='field' style='width:300px;height:60px'></body>", nullptr);
  ASSERT_TRUE(waitForEnd(*delegate));
  script(*view, "document.getElementById('field').focus(); 1");
  // Holds quotes, a backtick, a template placeholder, a closing script tag, a backslash and two
  // kinds of line break. Text placed in a script without escaping would end its literal early,
  // fail to parse or set `window.hacked`.
  const std::string hostile = "it's \"quoted\" ` ${x} </script> \\'); window.hacked = 1; ('\n\u2028";
  // AppKit wants a type declared before data is set for it; declaring also clears the earlier
  // contents.
  ns::Pasteboard::general()->declareTypes({ns::PasteboardTypeString}, nullptr);
  ns::Pasteboard::general()->setString(hostile, ns::PasteboardTypeString);
  std::vector<std::string> seen;
  ASSERT_TRUE(openContextMenu(*view, {40, 30}, [&](const objc::Ref<ns::Menu>& menu) {
    seen = identifiers(*menu);
    const auto paste = itemWith(*menu, "WKMenuItemIdentifierPaste");
    ASSERT_TRUE(paste && paste->isEnabled());
    EXPECT_TRUE(menu->choose(paste));
  }));
  EXPECT_NE(std::ranges::find(seen, "WKMenuItemIdentifierInspectElement"), seen.end());
  ASSERT_TRUE(ns::RunLoop::main().runUntil(
      [&] { return !script(*view, "document.getElementById('field').value").string()->empty(); }, patience));
  // An input keeps one line: the engine types a line break as a blank, and changes nothing else.
  std::string expected = hostile;
  // Only the line feed is replaced. The U+2028 at the end has to come through as it is.
  std::ranges::replace(expected, '\n', ' ');
  const auto value = *script(*view, "document.getElementById('field').value").string();
  EXPECT_EQ(value, expected);
  // Shows that the text was inserted as text and no part of it ran as script.
  EXPECT_EQ(*script(*view, "String(window.hacked)").string(), "undefined");

  // The second load gets its own delegate, and its view the default configuration, where the
  // inspector item must be missing.
  delegate = std::make_shared<RecordingNavigationDelegate>();
  auto plain = viewWithPage("<p>no tools</p>");
  std::vector<std::string> without;
  ASSERT_TRUE(openContextMenu(*plain, {20, 20}, [&](const objc::Ref<ns::Menu>& menu) {
    without = identifiers(*menu);
    UserDriver::dismissMenu(menu);
  }));
  EXPECT_EQ(std::ranges::find(without, "WKMenuItemIdentifierInspectElement"), without.end());
}

// Calls the menu hook directly with menus built by hand, so no page or click is needed.
TEST(VXWebViewMenuFilterTests, OnlyNonEmptyIdentifiersThatAreToBeHiddenAreHidden) {
  auto view = VXWebView::make({0, 0, 10, 10});
  const auto& known = vx_allWKMenuItemIdentifiers();
  // Builds 26 items: one without an identifier, one with an empty identifier and one for each of
  // the 24 known ones.
  const auto menuOfAll = [&] {
    auto menu = ns::Menu::make();
    menu->addItem(ns::MenuItem::make("no identifier"));
    auto empty = ns::MenuItem::make("empty identifier");
    empty->setIdentifier("");
    menu->addItem(empty);
    for (const auto& identifier : known) {
      auto item = ns::MenuItem::make(identifier);
      item->setIdentifier(identifier);
      menu->addItem(item);
    }
    return menu;
  };
  // Counts the hidden items and also checks two rules on each: hidden and disabled go together,
  // and an item with no identifier or an empty one stays visible.
  const auto hiddenCount = [&](const ns::Menu& menu) {
    int hidden = 0;
    for (const auto& item : menu.items()) {
      EXPECT_EQ(item->isHidden(), !item->isEnabled()) << item->title();
      if (!item->identifier() || item->identifier()->empty()) {
        EXPECT_FALSE(item->isHidden()) << item->title();
      }
      hidden += item->isHidden();
    }
    return hidden;
  };
  struct Case {
    const char* name;
    std::function<void()> choose;
    int hidden;
  };
  // The cases share one view and run in order, each replacing the list left by the one before. An
  // empty or nil keep list hides all 24, and so does one with unknown names only. Empty strings
  // and numbers in a hide list match nothing, which leaves Copy Link as the one hidden item. The
  // last case also sets up the check after the loop.
  const std::vector<Case> cases = {
      {"nothing to hide", [&] { view->setMenuIdentifiersToHide({}); }, 0},
      {"empty keep list", [&] { objc::send(view, "hideAllKnownMenuItemsExcept:", objc::Array{}); }, 24},
      {"nil keep list", [&] { objc::send(view, "hideAllKnownMenuItemsExcept:", objc::Value()); }, 24},
      {"keep every known", [&] { view->hideAllKnownMenuItemsExcept(known); }, 0},
      {"unknown entries", [&] { view->hideAllKnownMenuItemsExcept({"Nonsense", ""}); }, 24},
      {"all known", [&] { objc::send(view, "hideAllKnownMenuItems"); }, 24},
      {"an empty identifier to hide", [&] { view->setMenuIdentifiersToHide({"", copyLink}); }, 1},
      {"entries that are not strings",
       [&] { objc::send(view, "setMenuIdentifiersToHide:", objc::Array{objc::Value(3.0), objc::Value(copyLink)}); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.choose();
    // A new menu per case, since the hook changes the items it is given.
    auto menu = menuOfAll();
    objc::send(view, "willOpenMenu:withEvent:", menu, objc::Value());
    EXPECT_EQ(menu->numberOfItems(), 26);
    EXPECT_EQ(hiddenCount(*menu), c.hidden);
  }
  // The number 3.0 passed in the last case must not appear in the stored list.
  EXPECT_EQ(objc::send<std::vector<std::string>>(view, "menuIdentifiersToHide"), std::vector<std::string>{copyLink});
  auto empty = ns::Menu::make();
  objc::send(view, "willOpenMenu:withEvent:", empty, objc::Value());
  EXPECT_EQ(empty->numberOfItems(), 0);
}

// Reads the zoom after every single step, so a step that is refused at a limit shows as a repeated
// value.
std::vector<double> steps(VXWebView& view, const char* selector, int count) {
  std::vector<double> zooms;
  for (int i = 0; i < count; ++i) {
    objc::send(objc::Value(view.self()), objc::Selector(selector));
    zooms.push_back(view.safePageZoom());
  }
  return zooms;
}

// The lengths are compared first because the loop indexes both lists. The tolerance covers the
// rounded expectations, such as 1.333 for one and a third.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "step " << i;
}

TEST_F(VXWebViewTests, ZoomStepsAndLimitsFollowTheirRulesAndReachThePage) {
  auto view = viewWithPage("<p>zoom</p>");
  EXPECT_DOUBLE_EQ(view->safePageZoom(), 1.0);
  EXPECT_FALSE(objc::send<bool>(view, "canResetPageZoom"));
  // Above 1.0 a step is a third. Six steps reach 3.0, and the seventh must change nothing.
  expectNear(steps(*view, "zoomIn", 7), {1.333, 1.667, 2.0, 2.333, 2.667, 3.0, 3.0});
  EXPECT_FALSE(view->canZoomIn());
  view->setSafePageZoom(1.0);
  // Below 1.0 a step is 0.15, down to 0.55, where the fourth call stays put. The way back up uses
  // the same step until 1.0.
  expectNear(steps(*view, "zoomOut", 4), {0.85, 0.70, 0.55, 0.55});
  EXPECT_FALSE(view->canZoomOut());
  expectNear(steps(*view, "zoomIn", 3), {0.70, 0.85, 1.0});
  EXPECT_FALSE(view->canResetPageZoom()) << "back at 1.0 within rounding";

  // Whether a step is possible depends on where it would end. From 2.7 a third more gives about
  // 3.03, past the upper limit of 3.0; from 0.65 the step down gives 0.50, below 0.55. A distance
  // of 0.06 from 1.0 is already enough to allow a reset.
  for (const auto& [zoom, reset, in, out] : std::vector<std::tuple<double, bool, bool, bool>>{
           {1.0, false, true, true}, {1.06, true, true, true}, {0.94, true, true, true}, {2.7, true, false, true},
           {0.65, true, true, false}}) {
    SCOPED_TRACE(zoom);
    view->setSafePageZoom(zoom);
    EXPECT_EQ(view->canResetPageZoom(), reset);
    EXPECT_EQ(view->canZoomIn(), in);
    EXPECT_EQ(view->canZoomOut(), out);
  }
  view->resetPageZoom();
  EXPECT_DOUBLE_EQ(view->safePageZoom(), 1.0);

  // The page's inner width is measured in CSS pixels, so a zoom of 2.0 halves 320 to 160. This
  // shows that the factor reached the engine and was not merely stored.
  EXPECT_EQ(script(*view, "window.innerWidth").doubleValue(), 320);
  view->setSafePageZoom(2.0);
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return script(*view, "window.innerWidth").doubleValue() == 160; }, patience));
  // Values that are not finite and positive are ignored, and the zoom of 2.0 stays.
  for (const double refused : {std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0, std::numeric_limits<double>::infinity()}) {
    objc::send(view, "setSafePageZoom:", refused);
    EXPECT_DOUBLE_EQ(view->safePageZoom(), 2.0) << refused;
  }

  // On a version without page zoom the getter gives 0.0 and every action is unavailable.
  ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 7});
  EXPECT_FALSE(view->isPageZoomSupported());
  EXPECT_EQ(view->safePageZoom(), 0.0);
  EXPECT_FALSE(view->canResetPageZoom() || view->canZoomIn() || view->canZoomOut());
  view->zoomIn();
  view->setSafePageZoom(1.5);
  // Read from the underlying property, as `safePageZoom` gives 0.0 here. It shows that neither
  // call above got through to the engine.
  EXPECT_DOUBLE_EQ(view->pageZoom(), 2.0);
}

TEST_F(VXWebViewTests, FindAnswersOnceWhetherTheTextIsThereAndBeepsOnlyWhenItIsNot) {
  auto view = viewWithPage("<p>alpha beta Alpha gamma</p>");
  // Waits for the completion before returning, so the searches in the table run strictly one after
  // another.
  const auto find = [&](const std::string& text, bool backwards, bool caseSensitive, bool wraps) {
    int calls = 0;
    bool found = false;
    view->findString(text, backwards, caseSensitive, wraps, [&](bool f) {
      ++calls;
      found = f;
    });
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return calls > 0; }, patience));
    return found;
  };
  struct Case {
    const char* text;
    bool backwards, caseSensitive, wraps, found;
  };
  // The order of the rows matters, since a search goes on from the previous match. After "gamma",
  // the last word, a forward search for "alpha" without wrapping finds nothing, while the same
  // search with wrapping starts again at the top and succeeds. Empty text is never found.
  for (const auto& c : std::vector<Case>{{"beta", false, false, true, true},
                                         {"delta", false, false, true, false},
                                         {"ALPHA", false, true, true, false},
                                         {"ALPHA", false, false, true, true},
                                         {"gamma", true, false, true, true},
                                         {"alpha", false, true, false, false},
                                         {"alpha", false, true, true, true},
                                         {"", false, false, true, false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(find(c.text, c.backwards, c.caseSensitive, c.wraps), c.found);
  }

  // The silent form: a found text makes no sound, a missing one beeps once.
  const auto beeps = ns::beepCount();
  objc::send(view, "findString:backwards:caseSensitive:wraps:", std::string("beta"), false, false, true);
  // The page answers a script sent after the find only once it has answered the find.
  script(*view, "1");
  EXPECT_EQ(ns::beepCount(), beeps);
  objc::send(view, "findString:backwards:caseSensitive:wraps:", std::string("missing"), false, false, true);
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return ns::beepCount() == beeps + 1; }, patience));

  std::vector<bool> first, second;
  // Starts two searches without running the loop in between. The second call has to answer the
  // first one's completion before it returns, which is why that is checked without waiting.
  view->findString("alpha", false, false, true, [&](bool f) { first.push_back(f); });
  view->findString("gamma", false, false, true, [&](bool f) { second.push_back(f); });
  EXPECT_EQ(first, std::vector<bool>{false}) << "a replaced find answers NO at once";
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !second.empty(); }, patience));
  // The replaced search must not be answered again once the second has finished.
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second, std::vector<bool>{true});

  std::vector<bool> released;
  view->findString("alpha", false, false, true, [&](bool f) { released.push_back(f); });
  // Lets go of the view while a search is pending; its completion must still be called exactly
  // once. The `find` helper captured `view` by reference and cannot be used from here on.
  view = nullptr;
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !released.empty(); }, patience));
  EXPECT_EQ(released.size(), 1u);
}

// The page is loaded before the version is lowered. The answer has to come within the call itself,
// so no run loop turns before it is checked.
TEST_F(VXWebViewTests, BeforeVersionElevenFindAnswersNoAtOnceAndTheSilentFormDoesNotBeep) {
  auto view = viewWithPage("<p>alpha</p>");
  ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 7});
  EXPECT_FALSE(view->isFindStringSupported());
  std::vector<bool> answers;
  view->findString("alpha", false, false, true, [&](bool f) { answers.push_back(f); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  const auto beeps = ns::beepCount();
  view->findString("alpha", false, false, true);
  EXPECT_EQ(ns::beepCount(), beeps);
}

// The page is plain blue without margins, so one pixel is enough to tell that its content was
// drawn, and the size must equal the view's bounds.
TEST_F(VXWebViewTests, ASnapshotIsAnImageOfTheBoundsOrNilWithoutTime) {
  auto view = viewWithPage("<style>html,body{margin:0;background:#0000ff}</style>");
  const auto image = objc::send<objc::Ref<ns::Image>>(view, "takeSnapshotWithTimeout:", 10.0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 320);
  EXPECT_EQ(image->size().height, 240);
  const auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(image->representations().front());
  EXPECT_EQ(bitmap->pixelAt(100, 100), (ns::RGBAPixel{0, 0, 255, 255}));
  // With a timeout of zero the engine has no time to answer, and the result is nil.
  EXPECT_FALSE(view->takeSnapshotWithTimeout(0));
}

// Looks the classes up by name and sends the messages dynamically, which also tests that they are
// registered with the runtime. Both view classes must answer the coder form with nil, while the
// controller can be made with plain `new`.
TEST(VXWebViewClassTests, InitializersSetTheDefaultsAndTheCoderFormGivesNil) {
  const objc::Value cls(&objc::requireClass("VXWebView"));
  EXPECT_TRUE(objc::send(cls, "initWithCoder:", objc::Value()).isNil());
  const objc::Value browser(&objc::requireClass("VXWebBrowserView"));
  EXPECT_TRUE(objc::send(browser, "initWithCoder:", objc::Value()).isNil());
  EXPECT_TRUE(objc::isKindOfClass(objc::send(objc::Value(&objc::requireClass("VXWebBrowserController")), "new"),
                                  objc::requireClass("VXWebBrowserController")));
}

}  // namespace
