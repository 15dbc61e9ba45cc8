/*
 * Exercises the mini credential editor through its C++ calls, Objective-C messages, and simulated
 * clicks and key presses. The fixture puts an anchor button in a window and gives the editor a
 * foreign delegate that records the selectors it hears, and the tests compare that record with
 * what they expect. They cover values set before and after the view is loaded, OK and Cancel,
 * replacing and closing the popover, and refused input. The death tests stand outside the fixture
 * and do their own setup.
 */
#include "CorvixNativeUI/UI/Specialized/MiniCredentialEditor/VXMiniCredentialEditorViewController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using objc::Value;
using C = VXMiniCredentialEditorViewController;

// Registered during static initialization, so the name is known before a test runs. The view
// connects the password field and Cancel but never sends setButtonOK:, which the last death test
// relies on.
const bool withoutOK = ns::InterfaceBuilders::addView("TestMiniCredentialEditorWithoutOK", [](const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 100, 50});
  auto field = VXFancyPasswordField::make({0, 0, 80, 22});
  view->addSubview(field);
  objc::send(Value(owner), "setTextFieldPassword:", Value(field));
  auto cancel = ns::Button::make();
  view->addSubview(cancel);
  objc::send(Value(owner), "setButtonCancel:", Value(cancel));
  return view;
});

struct VXMiniCredentialEditorViewControllerTests : testing::Test {
  VXMiniCredentialEditorViewControllerTests() {
    // A one-word list is loaded before a test shows the editor; the death test that builds a view
    // does the same.
    VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {});
    window->makeKeyAndOrderFront();
    window->contentView()->addSubview(anchor);
    delegateObject = objc::ForeignObject::make({"VXMiniCredentialEditorViewControllerDelegate"},
                                               [this](objc::Selector selector, std::span<const Value>) {
                                                 // Only the selector is kept, so the tests check
                                                 // which messages came and in what order, not their
                                                 // argument.
                                                 heard.push_back(std::string(selector.name()));
                                                 return Value();
                                               });
    editor->setDelegate(delegateObject->adapter<C::Delegate>());
  }
  // Closes a popover the test left open. The body runs before the members are destroyed, so a
  // message sent while closing still finds heard in place.
  ~VXMiniCredentialEditorViewControllerTests() override { editor->closePopover(); }

  UserDriver driver;
  // Wraps each key in angle brackets, so "<Username>:" shows both that the label was localized and
  // that the colon was added outside the key.
  RecordingLocalizer localizer{[](const std::string& key) { return "<" + key + ">"; }};
  Ref<ns::Window> window = ns::Window::make({0, 0, 500, 400});
  Ref<ns::Button> anchor = ns::Button::make({200, 200, 40, 22});
  // Built from localizer, which therefore has to be declared above it.
  Ref<C> editor = C::make(localizer.localizer());
  Ref<objc::ForeignObject> delegateObject;
  std::vector<std::string> heard;
};

TEST_F(VXMiniCredentialEditorViewControllerTests, ValuesWaitForTheViewThenLiveInIt) {
  const auto icon = ns::Image::make({16, 16});
  // The view has not been asked for yet, so the editor must hold these values itself until showing
  // the popover carries them into the controls.
  editor->setIcon(icon);
  editor->setCredentialName("Server");
  editor->setUsername("root");
  editor->setPassword("s3cret");
  editor->setHidePasswords(true);
  // The last argument is a raw rectangle edge; the next test passes 2 and expects maxX.
  editor->showAsPopoverRelativeToRect({}, anchor, 3);
  EXPECT_EQ(editor->textFieldCredentialName()->stringValue(), "Server");
  EXPECT_EQ(editor->textFieldUsername()->stringValue(), "root");
  EXPECT_EQ(editor->textFieldPassword()->stringValue(), "s3cret");
  EXPECT_FALSE(editor->textFieldPassword()->hasToggleButton()) << "hidden passwords offer no reveal button";
  EXPECT_EQ(editor->imageViewHeader()->image(), icon);
  EXPECT_EQ(editor->textFieldUsernameLabel()->stringValue(), "<Username>:");
  EXPECT_EQ(editor->buttonOK()->keyEquivalent(), "\r");
  EXPECT_EQ(editor->buttonCancel()->keyEquivalent(), "\x1b");

  // Written straight into the control, so the getter must read the field and not the stored
  // "root".
  editor->textFieldUsername()->setStringValue("typed");
  EXPECT_EQ(editor->username(), "typed");
  // Measured while the toggle button is hidden; once it appears, the field has to give up some
  // width.
  const double width = editor->textFieldPassword()->frame().width();
  editor->setHidePasswords(false);
  EXPECT_TRUE(editor->textFieldPassword()->hasToggleButton());
  EXPECT_LT(editor->textFieldPassword()->frame().width(), width);

  editor->setIcon(nullptr);
  EXPECT_FALSE(editor->icon()) << "the icon set last, not the one before";
  editor->setIcon(icon);
  editor->imageViewHeader()->setImage(nullptr);
  EXPECT_EQ(editor->icon(), icon) << "a view showing no image reads the stored icon";
}

TEST_F(VXMiniCredentialEditorViewControllerTests, OKAndCancelReachTheDelegateAndThePopoverStays) {
  editor->showAsPopoverRelativeToRect({0, 0, 10, 10}, anchor, 2);
  // Kept in a local because editor->popover() is null after closePopover, and the closed popover
  // is still examined.
  const auto popover = editor->popover();
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::applicationDefined);
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxX);
  editor->buttonOK()->performClick();
  editor->buttonCancel()->performClick();
  // AppKit's own cancel message must end in the same delegate call as the button, hence the second
  // Cancel in the record.
  objc::send(Value(editor), "cancelOperation:", Value());
  EXPECT_EQ(heard, (std::vector<std::string>{"miniCredentialEditorViewControllerDidClickOK:",
                                             "miniCredentialEditorViewControllerDidClickCancel:",
                                             "miniCredentialEditorViewControllerDidClickCancel:"}));
  EXPECT_TRUE(popover->isShown());
  UserDriver::clickOutsidePopovers();
  EXPECT_TRUE(popover->isShown()) << "only closePopover closes it";
  editor->closePopover();
  EXPECT_FALSE(popover->isShown());
  EXPECT_FALSE(editor->popover());
  // Closing again with no popover left must do nothing.
  editor->closePopover();
}

TEST_F(VXMiniCredentialEditorViewControllerTests, ReturnAndEscapeInThePopoverReachTheDelegateOnceEach) {
  editor->showAsPopoverRelativeToRect({}, anchor, 3);
  const auto own = editor->popover()->contentWindow();
  ASSERT_TRUE(own);
  // With the focus in a text field the keys pass through text editing first, and each must still
  // produce exactly one delegate message.
  own->makeFirstResponder(editor->textFieldUsername());
  // 36 and 53 are the Mac virtual key codes of Return and Escape.
  driver.typeKey(own, "\r", 36);
  driver.typeKey(own, "\x1b", 53);
  EXPECT_EQ(heard, (std::vector<std::string>{"miniCredentialEditorViewControllerDidClickOK:",
                                             "miniCredentialEditorViewControllerDidClickCancel:"}));
  EXPECT_TRUE(editor->popover()->isShown());
}

TEST_F(VXMiniCredentialEditorViewControllerTests, ASecondShowLeavesOnePopoverThatAFormerCloseCannotTearDown) {
  editor->showAsPopoverRelativeToRect({}, anchor, 3);
  const auto first = editor->popover();
  editor->showAsPopoverRelativeToRect({}, anchor, 1);
  const auto second = editor->popover();
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->isShown());
  EXPECT_TRUE(second->isShown());
  EXPECT_EQ(ns::Popover::shownPopovers().size(), 1u);
  // Plays a late close notice from the first popover. The editor must compare the notice's object
  // with its current popover before letting go of it.
  objc::send(Value(editor), "popoverDidClose:", Value(ns::Notification::make(ns::Popover::didCloseNotification, Value(first))));
  EXPECT_EQ(editor->popover(), second) << "a former popover's close leaves the new one";
  // Closed directly instead of through closePopover, so the editor has to notice it and drop its
  // reference.
  second->close();
  EXPECT_FALSE(editor->popover());
}

TEST_F(VXMiniCredentialEditorViewControllerTests, BadInputRaisesAndShowsNothing) {
  // Valid edges run from 0 to 3, so 4 and -1 are the nearest values outside on either side; the
  // other two attempts leave out the anchor and the localizer.
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { editor->showAsPopoverRelativeToRect({}, nullptr, 3); },
           [&] { editor->showAsPopoverRelativeToRect({}, anchor, 4); },
           [&] { editor->showAsPopoverRelativeToRect({}, anchor, -1); },
           [&] { C::make(nullptr); },
       }) {
    EXPECT_THROW(attempt(), ns::Exception);
  }
  EXPECT_FALSE(editor->popover());
  // A nil string arriving from Objective-C must read back as an empty one.
  objc::send(Value(editor), "setUsername:", Value());
  EXPECT_EQ(editor->username(), "");
}

TEST(VXMiniCredentialEditorViewControllerDeathTests, RefusedInitializersAndMissingOutletsStop) {
  // Runs the test binary anew for each death test instead of going on in a forked copy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Value cls(objc::getClass("VXMiniCredentialEditorViewController"));
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", Value(), Value()), "not available");
  EXPECT_DEATH(objc::send(cls, "init"), "has not been implemented");
  EXPECT_DEATH(
      {
        VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {});
        RecordingLocalizer localizer;
        C::make(localizer.localizer(), "TestMiniCredentialEditorWithoutOK")->view();
      },
      "buttonOK is not connected");
}

}  // namespace
