/*
 * Exercises the search item's controller inside a real pop-up menu, on a virtual clock that the
 * tests advance by hand. The fixture puts the controller's view in a menu item, and whileOpen()
 * runs a test's steps between the opening and the closing of that menu, since the field has a
 * window only while its view is shown. Reports land in a recording delegate with their times.
 * Other tests put the view straight into a window, leave it out of any menu, or drive the classes
 * through Objective-C sends.
 */
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Clock.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

class RecordingDelegate final : public VXSearchMenuItemViewControllerDelegate {
 public:
  void searchMenuItemViewControllerDidChangeSearchText(const Ref<VXSearchMenuItemViewController>&,
                                                       const std::string& text) override {
    // The clock's time is kept beside the text so that a test can check the delay as well as the
    // content.
    reports.push_back({text, ns::Clock::shared().now()});
  }
  std::vector<std::pair<std::string, double>> reports;
};

// A localizer that answers "[de] " and the key.
Ref<VXLocalizer> germanLocalizer() {
  // Made once and kept for the whole run. It ignores the selector and prefixes the first argument,
  // so "Search" comes back as "[de] Search".
  static const auto foreign = objc::ForeignObject::make(
      {"VXLocalizer"}, [](objc::Selector, std::span<const objc::Value> args) { return objc::Value("[de] " + *args[0].string()); });
  return foreign->adapter<VXLocalizer>();
}

class VXSearchMenuItemViewControllerTests : public ::testing::Test {
 protected:
  VXSearchMenuItemViewControllerTests() {
    // Virtual time must be on before any typing, or the scheduled checks would not follow
    // advanceClock().
    ns::Clock::shared().useVirtualTime(true);
    controller->setDelegate(delegate);
    searchItem->setView(controller->view());
    // A disabled item cannot be selected, which keeps the arrow keys from landing on the search
    // item itself.
    searchItem->setEnabled(false);
    const auto& menu = popUp->menu();
    // With automatic enabling on, the menu would work out the enabled states itself and override
    // those set by hand below.
    menu->setAutoenablesItems(false);
    menu->addItem(searchItem);
    for (const char* title : {"Hidden", "Disabled", "First", "Second", "Off at the end"}) menu->addItemWithTitle(title, std::nullopt, "");
    menu->itemWithTitle("Hidden")->setHidden(true);
    menu->itemWithTitle("Disabled")->setEnabled(false);
    menu->itemWithTitle("Off at the end")->setEnabled(false);
    window->contentView()->addSubview(popUp);
    window->makeKeyAndOrderFront();
  }

  // Opens the pop-up's menu, runs the steps as the user, and closes it.
  void whileOpen(const std::function<void(const Ref<ns::Menu>&)>& steps) {
    // Guards against a menu that never opens: the steps and their expectations would then be
    // skipped and the test would pass without checking anything.
    bool ran = false;
    // The handler is installed before the click, because the menu opens, runs the steps and is
    // dismissed within performClick().
    driver.whenMenuOpens([&](const Ref<ns::Menu>& menu) {
      steps(menu);
      ran = true;
      UserDriver::dismissMenu(menu);
    });
    popUp->performClick();
    EXPECT_TRUE(ran);
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const auto& [text, when] : delegate->reports) all.push_back(text);
    return all;
  }

  UserDriver driver;
  Ref<VXSearchMenuItemViewController> controller = VXSearchMenuItemViewController::make(germanLocalizer());
  // The fixture owns the delegate, as the controller's weak reference would not keep it alive.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  Ref<ns::MenuItem> searchItem = ns::MenuItem::make("");
  Ref<ns::PopUpButton> popUp = ns::PopUpButton::make({20, 20, 200, 24});
  Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
};

TEST_F(VXSearchMenuItemViewControllerTests, TheInterfaceFileIsConnectedAndTheFieldTranslated) {
  const auto field = controller->searchField();
  // An assertion rather than an expectation, since the lines below dereference the field.
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(controller->isInitialized());
  EXPECT_EQ(field->delegate(), controller);
  EXPECT_EQ(std::dynamic_pointer_cast<VXSearchMenuItemView>(controller->view())->delegate(), controller);
  EXPECT_TRUE(field->wantsLayer());
  EXPECT_EQ(field->placeholderString(), "[de] Search");
  EXPECT_EQ(controller->searchDelay(), 0.25);
  EXPECT_EQ(controller->searchText(), "");

  // Without a localizer the key itself is shown. The temporary controller lives until the end of
  // the statement, and with it the view that keeps the weakly held field alive.
  EXPECT_EQ(VXSearchMenuItemViewController::make(nullptr)->searchField()->placeholderString(), "Search");
  controller->setSearchField(nullptr);
  EXPECT_EQ(controller->searchText(), "");
}

TEST_F(VXSearchMenuItemViewControllerTests, OpeningTheMenuGivesTheFieldTheKeyboard) {
  whileOpen([&](const Ref<ns::Menu>&) {
    const auto field = controller->searchField();
    const auto menuWindow = field->window();
    ASSERT_NE(menuWindow, nullptr);
    // An open menu shows its item views in a window of its own, not in the one holding the pop-up.
    EXPECT_NE(menuWindow, window);
    EXPECT_TRUE(menuWindow->isKeyWindow());
    EXPECT_NE(field->currentEditor(), nullptr);
    // While a text field is edited, AppKit makes its editor the first responder, so comparing with
    // the field itself would fail.
    EXPECT_EQ(menuWindow->firstResponder(), field->currentEditor());
  });
  // Closing the menu takes the view out of the menu's window again.
  EXPECT_EQ(controller->view()->window(), nullptr);
}

TEST_F(VXSearchMenuItemViewControllerTests, TypingReportsOnceThePauseHasPassed) {
  whileOpen([&](const Ref<ns::Menu>&) {
    const auto field = controller->searchField();
    const double start = ns::Clock::shared().now();
    driver.typeKeys(field, "a");
    driver.advanceClock(0.1);
    driver.typeKeys(field, "b");
    driver.advanceClock(0.1);
    driver.typeKeys(field, "c");
    driver.advanceClock(0.2);
    // The clock is at 0.4 here. The checks for "a" and "ab", due at 0.25 and 0.35, have run and
    // found a different text.
    EXPECT_TRUE(delegate->reports.empty()) << "reported before the pause";
    driver.advanceClock(0.05);
    ASSERT_EQ(texts(), std::vector<std::string>{"abc"});
    // The last key came at 0.1 + 0.1 = 0.2, and the delay of 0.25 puts the report at 0.45.
    EXPECT_NEAR(delegate->reports[0].second - start, 0.45, 1e-9);
    driver.advanceClock(1);
    EXPECT_EQ(delegate->reports.size(), 1u);
  });
}

TEST_F(VXSearchMenuItemViewControllerTests, TextThatComesBackIsReportedAgainAndClearingReportsEmpty) {
  whileOpen([&](const Ref<ns::Menu>&) {
    const auto field = controller->searchField();
    driver.typeKeys(field, "x");
    driver.advanceClock(0.1);
    driver.typeKeys(field, "y");
    driver.sendCommand(field, "deleteBackward:");
    driver.advanceClock(0.5);
    // The changes leave "x" at 0, "xy" at 0.1 and "x" again at 0.1. The checks at 0.25 and 0.35
    // for "x" both match the present text and report; the one for "xy" does not.
    EXPECT_EQ(texts(), (std::vector<std::string>{"x", "x"}));
    driver.sendCommand(field, "deleteBackward:");
    driver.advanceClock(0.25);
    EXPECT_EQ(texts(), (std::vector<std::string>{"x", "x", ""}));
  });
}

TEST_F(VXSearchMenuItemViewControllerTests, AFreedControllerIsNotAskedAndNothingIsReported) {
  // The view goes straight into the window, because a field without one would schedule no check
  // and the test would prove nothing.
  window->contentView()->addSubview(controller->view());
  const auto field = controller->searchField();
  driver.typeKeys(field, "gone");
  const objc::Weak<VXSearchMenuItemViewController> weak = controller;
  // Keeps the view alive past its controller, so that its delegate can be looked at afterwards.
  const auto view = controller->view();
  controller.reset();
  // Expiry with a check still pending shows that the scheduled block does not own the controller.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(std::dynamic_pointer_cast<VXSearchMenuItemView>(view)->delegate(), nullptr);
  driver.advanceClock(1);
  EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(VXSearchMenuItemViewControllerTests, TextOutsideAWindowSchedulesNothing) {
  // The menu is closed, so the field has no window and the change is dropped before anything is
  // scheduled.
  controller->controlTextDidChange(nullptr);
  driver.advanceClock(1);
  EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(VXSearchMenuItemViewControllerTests, ArrowKeysMoveTheHighlightOverSelectableItemsWithoutWrapping) {
  whileOpen([&](const Ref<ns::Menu>& menu) {
    const auto field = controller->searchField();
    // These call the controller directly to see its result, whereas the first key below goes
    // through the field and so tests the connection too.
    const auto down = [&] { return controller->controlTextViewDoCommandBySelector({}, {}, "moveDown:"); };
    const auto up = [&] { return controller->controlTextViewDoCommandBySelector({}, {}, "moveUp:"); };
    EXPECT_EQ(menu->highlightedItem(), nullptr);
    driver.sendCommand(field, "moveDown:");
    // The search starts at the search item and passes over "Hidden" and "Disabled".
    EXPECT_EQ(menu->highlightedItem(), menu->itemWithTitle("First"));
    EXPECT_TRUE(down());
    EXPECT_EQ(menu->highlightedItem(), menu->itemWithTitle("Second"));
    // Only the disabled last item is left below "Second", so the call fails and the highlight
    // stays.
    EXPECT_FALSE(down()) << "past the last selectable item";
    EXPECT_EQ(menu->highlightedItem(), menu->itemWithTitle("Second"));
    EXPECT_TRUE(up());
    EXPECT_FALSE(up()) << "the search item and the skipped ones are not selectable";
    EXPECT_EQ(menu->highlightedItem(), menu->itemWithTitle("First"));
    for (const char* other : {"insertNewline:", "cancelOperation:", "deleteBackward:", "moveLeft:"})
      EXPECT_FALSE(controller->controlTextViewDoCommandBySelector({}, {}, other)) << other;
    EXPECT_EQ(field->currentEditor()->string(), "") << "the keys stayed with the field";
  });
}

TEST_F(VXSearchMenuItemViewControllerTests, OutsideAMenuTheArrowsHighlightNothing) {
  const auto loose = VXSearchMenuItemViewController::make(nullptr);
  // The view belongs to no menu item yet, which is the first way out of the highlighting; the item
  // without a menu below is the second.
  EXPECT_FALSE(loose->controlTextViewDoCommandBySelector({}, {}, "moveDown:"));
  const auto item = ns::MenuItem::make("");
  item->setView(loose->view());
  EXPECT_FALSE(loose->controlTextViewDoCommandBySelector({}, {}, "moveUp:")) << "an item in no menu";
}

TEST(VXSearchMenuItemViewControllerDeathTests, TheUnsupportedInitialisersStop) {
  // The threadsafe style runs the test program afresh for each death test instead of carrying on
  // from a forked copy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("VXSearchMenuItemViewController"));
  // The expected message is a regular expression, so its parentheses are escaped.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "init\\(nibName:bundle:\\)");
  EXPECT_DEATH(objc::send(cls, "init"), "init\\(\\) has not been implemented");
}

TEST(VXSearchMenuItemViewControllerBridgeTests, AForeignDelegateHearsTheTextAndTheViewTellsItsDelegate) {
  UserDriver driver;
  ns::Clock::shared().useVirtualTime(true);
  std::vector<std::string> heard;
  const auto foreign = objc::ForeignObject::make(
      {"VXSearchMenuItemViewControllerDelegate", "VXSearchMenuItemViewDelegate"},
      [&](objc::Selector selector, std::span<const objc::Value> args) {
        // The report carries the controller and the text, so the text is appended; the view's
        // message has one argument and is recorded by name alone.
        heard.push_back(selector.name() + (args.size() == 2 ? " " + *args[1].string() : ""));
        return objc::Value();
      });
  const auto controller = objc::send<Ref<VXSearchMenuItemViewController>>(
      objc::Value(objc::getClass("VXSearchMenuItemViewController")), "initWithLocalizer:", objc::Value());
  objc::send(objc::Value(controller), "setDelegate:", objc::Value(foreign));
  const auto view = objc::send<objc::Value>(objc::Value(controller), "view");
  const auto window = ns::Window::make({0, 0, 300, 100});
  // The view's delegate is still the controller at this point, so this move into the window does
  // not show up in the recorded messages.
  window->contentView()->addSubview(controller->view());
  driver.typeKeys(controller->searchField(), "ok");
  driver.advanceClock(0.25);
  EXPECT_EQ(objc::send<std::string>(objc::Value(controller), "searchText"), "ok");
  // This replaces the controller as the view's delegate, so the message sent next reaches the
  // foreign object and becomes the second entry.
  objc::send(view, "setDelegate:", objc::Value(foreign));
  objc::send(view, "viewDidMoveToWindow");
  EXPECT_EQ(heard, (std::vector<std::string>{"searchMenuItemViewController:didChangeSearchText: ok",
                                             "viewDidMoveToWindow:"}));
}

}  // namespace
