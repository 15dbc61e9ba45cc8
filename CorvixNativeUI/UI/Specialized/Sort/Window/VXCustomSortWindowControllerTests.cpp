/*
 * Drives the dialog through modal runs, with a scripted driver in the user's place. A run blocks,
 * so a test first installs a callback with answer or whenModal and then calls runAsModalSheet; the
 * callback clicks a button or ends the session from outside. What must be seen while the dialog is
 * up is stored in fixture fields and checked after the run returns. The remaining tests send
 * selectors through the bridge to check rejected arguments and the initializers that stop the
 * program.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/Window/VXCustomSortWindowController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using C = VXCustomSortWindowController;

// Registers two extra interface names before the tests run: one whose builder yields no window,
// and one that builds the regular dialog and then empties its OK outlet.
const bool variants = [] {
  ns::InterfaceBuilders::add("CustomSortWithoutWindow", [](const objc::Id&) { return objc::Ref<ns::Window>(); });
  ns::InterfaceBuilders::add("CustomSortWithoutOK", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    // Clears only the controller's weak reference; the button itself stays in the window.
    std::static_pointer_cast<C>(owner)->setButtonOK(nullptr);
    return window;
  });
  return true;
}();

class VXCustomSortWindowControllerTests : public ::testing::Test {
 protected:
  Ref<C> dialog(const Ref<ns::Window>& parent, std::string file = C::interfaceFileName) {
    return C::make(localizer_.localizer(), resources_, parent, std::move(file));
  }
  // Answers the dialog once: records how it is shown, then presses the button.
  void answer(const std::function<Ref<ns::Button>()>& button) {
    // Resetting the count lets one test call this before each of several runs.
    answered_ = 0;
    driver_.whenModal([this, button](const Ref<ns::Window>& window) {
      // Later callbacks do nothing but still raise the count, so a test that expects 1 also proves
      // the driver called back only once.
      if (answered_++ > 0) return;
      // Read here because the run dismisses the dialog before it returns, and the sheet state is
      // gone by then.
      shownAsSheet_ = window->isSheet();
      tracked_ = vx_sheetManager(*ns::Application::shared())->frontmostSheet() == window;
      styleMask_ = window->styleMask();
      // The button comes from a function because the outlets are empty until the run loads the
      // window; a button fetched when answer is called would be null.
      if (const auto pressed = button()) driver_.click(pressed);
    });
  }

  UserDriver driver_;
  // The brackets tell a localized title from the builder's own: "[OK]" can only have come through
  // the localizer, while "OK" would mean windowDidLoad left it alone.
  RecordingLocalizer localizer_{[](const std::string& key) { return "[" + key + "]"; }};
  Ref<VXCorvaneSortSettingsViewControllerResources> resources_ =
      VXCorvaneSortSettingsViewControllerResources::make(ns::Image::make({32, 32}), {"", "", "", "", "", "", "", "", "", ""});
  int answered_ = 0;
  bool shownAsSheet_ = false;
  bool tracked_ = false;
  std::uint64_t styleMask_ = 0;
};

TEST_F(VXCustomSortWindowControllerTests, OnAVisibleParentATrackedSheetThatOKEnds) {
  const auto parent = ns::Window::make({100, 100, 700, 500});
  parent->makeKeyAndOrderFront();
  const auto controller = dialog(parent);
  // Preset before the window exists; the values go straight to the hosted view controller, which
  // the initializer has already made.
  controller->setSortSettings(VXCorvaneSortSettings::make(2, 2, 1, 1, 0, 1, true));
  answer([&] { return controller->buttonOK(); });
  // Sent by selector, so the method's entry in the class registration is tested along with its
  // result.
  EXPECT_TRUE(objc::send<bool>(objc::Value(controller), "runAsModalSheet"));
  EXPECT_TRUE(shownAsSheet_);
  EXPECT_TRUE(tracked_);
  const auto window = controller->window();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->isSheet());
  EXPECT_EQ(parent->attachedSheet(), nullptr);
  EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
  EXPECT_EQ(window->title(), "[Custom Sort]");
  EXPECT_EQ(controller->buttonCancel()->title(), "[Cancel]");
  EXPECT_EQ(controller->buttonOK()->title(), "[OK]");
  // Two reads, two records, the same values: those preset.
  const auto first = controller->sortSettings();
  const auto second = controller->sortSettings();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->sortCriteria1(), 2);
  EXPECT_EQ(first->sortDirection1(), 2);
  EXPECT_EQ(first->sortCriteria2(), 1);
  EXPECT_TRUE(first->applyToSubfolders());
  EXPECT_EQ(second->sortCriteria1(), 2);
  EXPECT_TRUE(second->applyToSubfolders());
  EXPECT_FALSE(controller->setAsNewDefaultSortSetting());
  controller->setSetAsNewDefaultSortSetting(true);
  EXPECT_TRUE(objc::send<bool>(objc::Value(controller), "setAsNewDefaultSortSetting"));
}

TEST_F(VXCustomSortWindowControllerTests, WithoutAVisibleParentATitledWindowThatCancelEnds) {
  // Never ordered front, so it is a parent that exists but is not visible; the loop below expects
  // it to act just like no parent.
  const auto hidden = ns::Window::make({100, 100, 700, 500});
  // A visible bystander: it would show if the dialog attached itself to whichever window is in
  // front.
  const auto front = ns::Window::make({100, 100, 700, 500});
  front->makeKeyAndOrderFront();
  for (const auto& parent : {Ref<ns::Window>(), hidden}) {
    const auto controller = dialog(parent);
    answer([&] { return controller->buttonCancel(); });
    EXPECT_FALSE(controller->runAsModalSheet());
    EXPECT_EQ(answered_, 1);
    EXPECT_FALSE(shownAsSheet_) << "the front-most window never carries it";
    // The builder asks for titled and closable, yet during the run only titled is expected.
    EXPECT_EQ(styleMask_, ns::Window::titled);
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(front->attachedSheet(), nullptr);
  }
}

TEST_F(VXCustomSortWindowControllerTests, ASecondRunAddsTheHostedViewOnceAndReleaseTakesItOut) {
  Ref<ns::View> hosted;
  {
    const auto controller = dialog(nullptr);
    // The same controller runs twice, so the second run meets a window that is already loaded.
    for (int run = 0; run < 2; ++run) {
      answer([&] { return controller->buttonOK(); });
      EXPECT_TRUE(controller->runAsModalSheet());
    }
    hosted = controller->viewController()->view();
    const auto& subviews = controller->window()->contentView()->subviews();
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), hosted), 1);
    EXPECT_EQ(hosted->frame().origin, (ns::Point{0, 0}));
    // A fresh view controller supplies the untouched size, since the hosted view has already been
    // made 61 points taller.
    const auto own = VXCorvaneSortSettingsViewController::make(localizer_.localizer(), resources_)->view()->frame().size;
    EXPECT_EQ(hosted->frame().size, (ns::Size{own.width, own.height + 61}));
    // One lookup over two runs shows that the body of windowDidLoad ran once.
    EXPECT_EQ(localizer_.count("Custom Sort"), 1u);
  }
  // The outer reference keeps the view alive past its controller, which makes the destructor's
  // removal visible.
  EXPECT_EQ(hosted->superview(), nullptr);
}

TEST_F(VXCustomSortWindowControllerTests, NoWindowOrAnEndFromOutsideAnswersNo) {
  // No answer is scripted, because without a window the method returns before it enters the loop.
  EXPECT_FALSE(dialog(nullptr, "CustomSortWithoutWindow")->runAsModalSheet());
  const auto parent = ns::Window::make({100, 100, 700, 500});
  parent->makeKeyAndOrderFront();
  // Neither way of ending goes through the OK action, so both must come out as false, and no sheet
  // may stay tracked.
  const std::vector<std::pair<const char*, std::function<void(const Ref<ns::Window>&)>>> ends = {
      {"abortModal", [](const Ref<ns::Window>&) { ns::Application::shared()->abortModal(); }},
      {"endAllSheets", [](const Ref<ns::Window>&) { vx_sheetManager(*ns::Application::shared())->endAllSheets(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    int calls = 0;
    driver_.whenModal([&](const Ref<ns::Window>& window) {
      if (calls++ == 0) end(window);
    });
    EXPECT_FALSE(dialog(parent)->runAsModalSheet());
    EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
  }
  // Without its OK outlet the dialog still runs, and Cancel ends it.
  const auto partial = dialog(nullptr, "CustomSortWithoutOK");
  answer([&] { return partial->buttonCancel(); });
  EXPECT_FALSE(partial->runAsModalSheet());
}

TEST_F(VXCustomSortWindowControllerTests, BadInputFromTheBridgeRaises) {
  const objc::Value cls(objc::getClass("VXCustomSortWindowController"));
  // Goes through alloc and the selector as a bridge caller would; the last argument is a nil
  // parent, which is allowed.
  const auto make = [&](const objc::Value& localizer, const objc::Value& resources) {
    return objc::send(objc::send(cls, "alloc"), "initWithLocalizer:resources:parentWindow:", localizer, resources, objc::Value());
  };
  EXPECT_THROW(make(objc::Value(), objc::Value(resources_)), ns::Exception);
  EXPECT_THROW(make(localizer_.object(), objc::Value()), ns::Exception);
  const auto made = objc::from<Ref<C>>(make(localizer_.object(), objc::Value(resources_)));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->parentWindow(), nullptr);
  EXPECT_THROW(objc::send(objc::Value(made), "setSortSettings:", objc::Value()), ns::Exception);
}

TEST(VXCustomSortWindowControllerDeathTests, TheInitializersNotOfferedStopTheProgram) {
  // In this style the child process starts the test binary afresh instead of continuing from a
  // bare fork, which suits a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("VXCustomSortWindowController"));
  // The expected message is a regular expression, so its parentheses are escaped.
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithWindow:", objc::Value()), "unimplemented initializer 'init\\(window:\\)'");
}

}  // namespace
