/*
 * Drives a password field in a window as a user and an Objective-C program would: by clicks, by
 * messages sent by name and by clicking outside an open popover. The fixture supplies a localizer
 * that marks its keys and a delegate that records the settings it gets, so the tests can see what
 * the field asked for and passed on. They cover button layout, revealing, the generate cycle from
 * opening to closing, weak ownership, nil answers, a call from another thread and teardown. The
 * shared localizer, the default delegate's settings and the general pasteboard outlive a single
 * test.
 */
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButton.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using ns::Rect;
using objc::Ref;
using objc::Value;
using Settings = Ref<VXPasswordGeneratorSettings>;
using namespace std::chrono_literals;

// A generator delegate of the managed program: starts from `start`, makes generators that answer
// `password`, and records the settings it is told.
struct ForeignGeneratorDelegate {
  // Both handlers capture this and read the members when called, so a test can change start,
  // password or givesGenerator after construction. For the same reason the struct has to stay
  // where it was built for as long as messages can reach it.
  ForeignGeneratorDelegate() {
    // Answers whatever message it gets with the password, or with nil when password is empty of a
    // value.
    generator = objc::ForeignObject::make({"VXPasswordGenerator"}, [this](objc::Selector, std::span<const Value>) {
      return password ? Value(*password) : Value();
    });
    object = objc::ForeignObject::make({"VXFancyPasswordFieldGeneratorDelegate"},
                                       [this](objc::Selector selector, std::span<const Value> args) -> Value {
                                         const auto& name = selector.name();
                                         if (name == "fancyPasswordFieldGeneratorSettings:") return start ? Value(start) : Value();
                                         if (name == "fancyPasswordField:generatorWithSettings:") {
                                           // The first argument is the field and the second the
                                           // settings, in the order of the selector's parts.
                                           asked.push_back(objc::from<Settings>(args[1]));
                                           return givesGenerator ? Value(generator) : Value();
                                         }
                                         // What is left of the protocol is the settings change
                                         // report. A method added to the protocol would land here
                                         // too and be recorded as a change unless it gets a branch
                                         // above.
                                         told.push_back(objc::from<Settings>(args[1]));
                                         return {};
                                       });
  }
  // The fixture passes the result as a temporary to a field that holds it weakly, so it is the
  // object member that keeps the delegate alive, not the returned reference.
  Ref<VXFancyPasswordFieldGeneratorDelegate> delegate() const {
    return object->adapter<VXFancyPasswordFieldGeneratorDelegate>();
  }

  // Sixteen characters with symbols off, so that one click on the symbols box has to report them
  // as on.
  Settings start = VXPasswordGeneratorSettings::make(16, true, true, false, true);
  std::optional<std::string> password = "s3cret-from-generator";
  bool givesGenerator = true;
  std::vector<Settings> asked, told;
  Ref<objc::ForeignObject> generator, object;
};

struct VXFancyPasswordFieldTests : testing::Test {
  VXFancyPasswordFieldTests() {
    // The field rates what it holds: a small word list does.
    VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {});
    window->makeKeyAndOrderFront();
    field = made();
    field->setGeneratorDelegate(foreign.delegate());
  }
  // Runs before the members are destroyed, so a popover left open by a failed assertion closes
  // while the delegate it reports to still exists.
  ~VXFancyPasswordFieldTests() override { UserDriver::clickOutsidePopovers(); }

  Ref<VXFancyPasswordField> made(Rect frame = {0, 0, 200, 22}) {
    // Has to come before make, because a field takes the shared localizer when it is made and
    // ignores later changes.
    VXFancyPasswordField::setSharedLocalizer(localizer.localizer());
    auto made = VXFancyPasswordField::make(frame);
    window->contentView()->addSubview(made);
    return made;
  }
  void withBothButtons() {
    field->setHasToggleButton(true);
    field->setHasPasswordGeneratorButton(true);
  }

  UserDriver driver;
  // Puts each key in angle brackets, so a tool tip such as <Reveal Password> proves that the text
  // went through the localizer.
  RecordingLocalizer localizer{[](const std::string& key) { return "<" + key + ">"; }};
  const Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
  ForeignGeneratorDelegate foreign;
  Ref<VXFancyPasswordField> field;
};

TEST_F(VXFancyPasswordFieldTests, ANewFieldRatesInOneLineWithTheSharedValues) {
  EXPECT_TRUE(field->showStrength());
  EXPECT_TRUE(field->showStrengthLabel());
  EXPECT_TRUE(field->becomesFirstResponderWhenToggled());
  EXPECT_TRUE(field->usesSingleLineMode());
  EXPECT_TRUE(field->isScrollable());
  EXPECT_FALSE(field->wraps());
  EXPECT_EQ(field->backgroundColor(), ns::Color::system("controlBackgroundColor"));
  // This flag belongs to the class itself and showsText below comes from its base, so checking
  // both catches one changing without the other.
  EXPECT_TRUE(field->isShowingBullets());
  EXPECT_FALSE(field->showsText());
  EXPECT_FALSE(field->hasToggleButton());
  EXPECT_FALSE(field->hasPasswordGeneratorButton());
  EXPECT_EQ(field->localizer(), localizer.localizer());
  EXPECT_EQ(field->resources(), VXFancyPasswordFieldResources::defaultResources());
  EXPECT_EQ(field->strengthLabels(), field->resources()->strengthLabels());
  EXPECT_EQ(window->contentView()->subviews().size(), 1u) << "no button is made by itself";
}

TEST_F(VXFancyPasswordFieldTests, ButtonsItMakesSitRightOfItAndTakeTheirWidthOffIt) {
  withBothButtons();
  const auto toggle = field->toggleButton();
  const auto generate = field->passwordGeneratorButton();
  // Two buttons, each 22 wide like the field is high, take 44 off 200 and leave 156. The first
  // starts one point inside the field's right edge, at 155, and the second 22 further on, at 177.
  EXPECT_EQ(field->frame(), (Rect{0, 0, 156, 22}));
  EXPECT_EQ(toggle->frame(), (Rect{155, 0, 22, 22}));
  EXPECT_EQ(generate->frame(), (Rect{177, 0, 22, 22}));
  for (const auto& button : {toggle, generate}) {
    EXPECT_TRUE(std::dynamic_pointer_cast<VXTextFieldAccessoryButton>(button));
    EXPECT_EQ(button->superview(), window->contentView()) << "siblings of the field";
    EXPECT_EQ(button->bezelStyle(), 6u);
    EXPECT_EQ(button->autoresizingMask(), 9u);
    EXPECT_EQ(button->buttonCell()->buttonType(), ns::ButtonType::onOff);
    EXPECT_TRUE(button->buttonCell()->isBordered());
    EXPECT_EQ(button->title(), "");
    EXPECT_FALSE(button->acceptsFirstResponder());
    EXPECT_EQ(button->target(), field);
  }
  EXPECT_EQ(toggle->action(), "toggleButton_action:");
  EXPECT_EQ(generate->action(), "passwordGeneratorButton_action:");
  // The toggle is on while bullets show, and its tool tip names what the next click will do, not
  // the present state.
  EXPECT_EQ(toggle->state(), ns::ControlState::on);
  EXPECT_EQ(generate->state(), ns::ControlState::off);
  EXPECT_EQ(toggle->toolTip(), "<Reveal Password>");
  // The ellipsis stands outside the brackets: it is added after the lookup and is not part of the
  // key.
  EXPECT_EQ(generate->toolTip(), "<Generate Password>\u2026");
  EXPECT_EQ(toggle->image(), field->resources()->toggleButtonImage());
  EXPECT_EQ(generate->image(), field->resources()->generatorButtonImage());

  field->setHasToggleButton(true);
  EXPECT_EQ(field->toggleButton(), toggle) << "a second YES does nothing";
  field->setHasToggleButton(false);
  EXPECT_FALSE(toggle->superview());
  EXPECT_FALSE(toggle->target());
  // Removal gives back the button's width, 156 + 22 = 178. The remaining button is placed again
  // from the new edge, which brings it to 177 as before.
  EXPECT_EQ(field->frame(), (Rect{0, 0, 178, 22}));
  EXPECT_EQ(generate->frame(), (Rect{177, 0, 22, 22}));
  field->setHasToggleButton(false);
  EXPECT_EQ(field->frame().size.width, 178) << "NO without a button does nothing";
}

TEST_F(VXFancyPasswordFieldTests, ButtonsGivenFromOutsideAreNeverMoved) {
  // Placed well away from the field's button row, so that a move by the layout would show.
  const auto outlet = ns::Button::make({300, 40, 30, 30});
  window->contentView()->addSubview(outlet);
  field->setToggleButton(outlet);
  EXPECT_EQ(outlet->target(), field);
  EXPECT_EQ(outlet->action(), "toggleButton_action:");
  field->setHasPasswordGeneratorButton(true);
  EXPECT_EQ(outlet->frame(), (Rect{300, 40, 30, 30}));
  // The outlet takes no place in the row: the field shrinks to 200 - 22 = 178 and the one button
  // it made starts at 177.
  EXPECT_EQ(field->passwordGeneratorButton()->frame(), (Rect{177, 0, 22, 22}));

  field->setHasToggleButton(false);
  EXPECT_FALSE(outlet->superview()) << "an outlet toggle is taken out too";
  EXPECT_FALSE(outlet->action());
  EXPECT_EQ(field->frame().size.width, 200) << "widened by the field's height";

  const auto replaced = ns::Button::make();
  const auto other = ns::Button::make();
  field->setCopyButton(replaced);
  field->setCopyButton(other);
  // The replaced button has to be disconnected, or a click on it would still copy this field's
  // password.
  EXPECT_FALSE(replaced->target());
  EXPECT_EQ(other->action(), "copyButton_action:");

  const auto loose = VXFancyPasswordField::make({0, 0, 100, 20});
  loose->setHasToggleButton(true);
  EXPECT_TRUE(loose->hasToggleButton());
  EXPECT_FALSE(loose->toggleButton()->superview()) << "a field in no view makes a button in no view";
  // The width follows this field's own height of 20, so 100 - 20 = 80, and it is taken off even
  // without a superview.
  EXPECT_EQ(loose->frame().size.width, 80);
}

TEST_F(VXFancyPasswordFieldTests, TheToggleSwitchesBetweenBulletsAndClearText) {
  withBothButtons();
  const auto toggle = field->toggleButton();
  toggle->performClick();
  EXPECT_FALSE(field->isShowingBullets());
  EXPECT_TRUE(field->showsText());
  EXPECT_EQ(toggle->state(), ns::ControlState::off);
  EXPECT_EQ(toggle->toolTip(), "<Conceal Password>");
  EXPECT_TRUE(field->currentEditor()) << "the field takes the focus";
  // Sent by name and not by a click, so the tool tip change has to come from the field.
  objc::send(Value(field), "toggleShowingBullets");
  EXPECT_TRUE(field->isShowingBullets());
  EXPECT_FALSE(field->showsText());
  EXPECT_EQ(toggle->toolTip(), "<Reveal Password>");

  // A marker text: had the setter run its update for an unchanged value, the localized tool tip
  // would have overwritten it.
  toggle->setToolTip("untouched");
  field->setIsShowingBullets(true);
  EXPECT_EQ(toggle->toolTip(), "untouched") << "the value it has changes nothing";
}

TEST_F(VXFancyPasswordFieldTests, GenerateRevealsWhileOpenWritesAtOnceAndConcealsAfter) {
  withBothButtons();
  field->setStringValue("old");
  const auto generate = field->passwordGeneratorButton();
  generate->performClick();
  const auto controller = field->passwordGeneratorSettingsPopoverController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->popover());
  EXPECT_TRUE(controller->popover()->isShown());
  EXPECT_EQ(controller->popover()->positioningView(), generate);
  EXPECT_EQ(field->stringValue(), "s3cret-from-generator") << "opening writes a password";
  // Opening alone causes one request for a generator, with the delegate's own starting settings,
  // and one settings report, before the user has touched a control.
  ASSERT_EQ(foreign.asked.size(), 1u);
  EXPECT_EQ(foreign.asked[0], foreign.start);
  ASSERT_EQ(foreign.told.size(), 1u);
  EXPECT_FALSE(field->isShowingBullets());
  EXPECT_EQ(generate->state(), ns::ControlState::on);

  // The second report, after the one from opening. Symbols were off in the starting settings, so
  // the click turns them on.
  controller->viewController()->checkBoxIncludeSymbols()->performClick();
  ASSERT_EQ(foreign.told.size(), 2u);
  EXPECT_TRUE(foreign.told[1]->includeSymbols());

  // Closing reports back to the field, which lets go of the controller, turns the button off and
  // returns to the bullets state it had before opening.
  UserDriver::clickOutsidePopovers();
  EXPECT_TRUE(field->isShowingBullets()) << "hidden again";
  EXPECT_EQ(generate->state(), ns::ControlState::off);
  EXPECT_FALSE(field->passwordGeneratorSettingsPopoverController());

  // The second round starts in clear text, to show that closing restores the earlier state and
  // does not simply conceal.
  field->setIsShowingBullets(false);
  generate->performClick();
  UserDriver::clickOutsidePopovers();
  EXPECT_FALSE(field->isShowingBullets()) << "clear text stays clear";
}

TEST_F(VXFancyPasswordFieldTests, ASecondGenerateClickReplacesThePopoverWithoutAClosingReport) {
  withBothButtons();
  const auto generate = field->passwordGeneratorButton();
  generate->performClick();
  // Weak, because a strong reference would itself keep the first controller alive and spoil the
  // release check. The popover is held strongly so that it can still be asked whether it is shown.
  const objc::Weak<VXPasswordGeneratorSettingsPopoverController> first = field->passwordGeneratorSettingsPopoverController();
  const auto firstPopover = first.lock()->popover();
  generate->performClick();
  EXPECT_FALSE(first.lock()) << "released";
  EXPECT_FALSE(firstPopover->isShown());
  EXPECT_TRUE(field->passwordGeneratorSettingsPopoverController()->popover()->isShown());
  // A closing report would have turned the button off and brought the bullets back, as in the test
  // above. Neither happened, so the first controller went without one.
  EXPECT_EQ(generate->state(), ns::ControlState::on) << "no closing reached the field";
  EXPECT_FALSE(field->isShowingBullets());
}

TEST_F(VXFancyPasswordFieldTests, DisabledOrReadOnlyFieldsGenerateNothingButRevealAndCopy) {
  withBothButtons();
  field->setStringValue("kept");
  struct Case {
    bool enabled, editable;
  };
  for (const auto& [enabled, editable] : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << enabled << editable);
    field->setEnabled(enabled);
    field->setEditable(editable);
    EXPECT_FALSE(field->passwordGeneratorButton()->isEnabled());
    EXPECT_TRUE(field->toggleButton()->isEnabled());
    // Called directly, because a disabled button would not send its action; the method has to
    // check the field's state for itself.
    field->passwordGeneratorButtonAction();
    EXPECT_FALSE(field->passwordGeneratorSettingsPopoverController());
    // A settings report has to be refused as well, since a popover opened earlier could still send
    // one after the field was disabled or made read-only.
    field->passwordGeneratorSettingsPopoverControllerSettingsDidChange(nullptr, foreign.start);
    EXPECT_EQ(field->stringValue(), "kept");
    // Toggling twice shows that revealing still works and leaves the bullets on for the next case.
    field->toggleButtonAction();
    field->toggleButtonAction();
    EXPECT_TRUE(field->isShowingBullets());
    field->copyButtonAction();
    EXPECT_EQ(vx_stringValue(*ns::Pasteboard::general()), "kept");
  }
  EXPECT_TRUE(foreign.asked.empty());
  // The last case leaves both flags false, and the generate button needs enabled and editable
  // together, so both calls are required.
  field->setEnabled(true);
  field->setEditable(true);
  EXPECT_TRUE(field->passwordGeneratorButton()->isEnabled());
}

TEST_F(VXFancyPasswordFieldTests, CopyPutsTheTextOnTheGeneralPasteboardAndLeavesIt) {
  const auto copy = ns::Button::make();
  field->setCopyButton(copy);
  // A known earlier value, so that the empty result proves the copy replaced it and did not merely
  // do nothing.
  vx_setStringValue(*ns::Pasteboard::general(), "before");
  copy->performClick();
  EXPECT_EQ(vx_stringValue(*ns::Pasteboard::general()), "") << "an empty field copies the empty string";
  field->setStringValue("hunter2");
  copy->performClick();
  EXPECT_EQ(vx_stringValue(*ns::Pasteboard::general()), "hunter2");
  // Comparing the whole list shows that the password is offered as a plain string and in no second
  // form.
  EXPECT_EQ(ns::Pasteboard::general()->types(), (std::vector<std::string>{ns::PasteboardTypeString}));
}

TEST_F(VXFancyPasswordFieldTests, TheDefaultDelegateCarriesTheLastSettingsFromFieldToField) {
  const auto shared = VXFancyPasswordField::sharedGeneratorDelegate();
  ASSERT_EQ(shared, VXFancyPasswordField::DefaultGeneratorDelegate::defaultDelegate());
  const auto* cls = objc::getClass("CorvixNativeUI.VXFancyPasswordFieldDefaultGeneratorDelegate");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(objc::isKindOfClass(objc::to(shared), *cls));
  // The class is registered under its module-qualified name, and the bare name must not find it.
  EXPECT_FALSE(objc::getClass("VXFancyPasswordFieldDefaultGeneratorDelegate"));
  // Unlike the fixture's field, these two keep the delegate they took when they were made, which
  // is the shared default.
  const auto one = made({0, 0, 200, 22});
  const auto two = made({0, 30, 200, 22});
  for (const auto& f : {one, two}) f->setHasPasswordGeneratorButton(true);

  one->passwordGeneratorButton()->performClick();
  const auto vc = one->passwordGeneratorSettingsPopoverController()->viewController();
  vc->sliderLength()->setIntegerValue(21);
  // Setting a control's value in code does not send its action, so the action is called as a drag
  // of the slider would.
  vc->sliderLengthAction();
  EXPECT_EQ(one->stringValue().size(), 21u);
  UserDriver::clickOutsidePopovers();

  two->passwordGeneratorButton()->performClick();
  // The 21 went from the first field's popover into the shared delegate, and the second field's
  // popover took it from there.
  EXPECT_EQ(two->passwordGeneratorSettingsPopoverController()->viewController()->sliderLength()->integerValue(), 21);
  EXPECT_EQ(two->stringValue().size(), 21u) << "opening generates at the carried length";
  UserDriver::clickOutsidePopovers();

  VXFancyPasswordField::setSharedGeneratorDelegate(foreign.delegate());
  EXPECT_EQ(one->generatorDelegate(), shared) << "older fields keep theirs";
  EXPECT_EQ(made()->generatorDelegate(), foreign.delegate());
  // Put back because the shared slot lasts for the whole process and holds its delegate strongly,
  // while the handlers behind foreign point into this fixture.
  VXFancyPasswordField::setSharedGeneratorDelegate(shared);
}

TEST_F(VXFancyPasswordFieldTests, ADelegateOnlyTheFieldHeldIsGone) {
  field->setHasPasswordGeneratorButton(true);
  {
    // Once this scope ends the field's weak reference is the last one, and it reads as null.
    ForeignGeneratorDelegate passing;
    field->setGeneratorDelegate(passing.delegate());
  }
  EXPECT_FALSE(field->generatorDelegate());
  field->setStringValue("kept");
  field->passwordGeneratorButton()->performClick();
  // Without a delegate there are no settings to open with, so the controller exists but has no
  // popover, and the text and the bullets stay as they were.
  EXPECT_FALSE(field->passwordGeneratorSettingsPopoverController()->popover()) << "nothing is shown";
  EXPECT_EQ(field->stringValue(), "kept");
  EXPECT_TRUE(field->isShowingBullets());
}

TEST_F(VXFancyPasswordFieldTests, WhatTheManagedProgramHandsInIsCheckedAndNothingLeavesTheTextWrong) {
  field->setHasPasswordGeneratorButton(true);
  field->setStringValue("kept");
  // Sends nil to the instance setter and then to the class setter; both must raise, and the
  // field's localizer must be the same object afterwards.
  const auto raises = [&](const char* selector, const char* classSelector) {
    const auto before = field->localizer();
    EXPECT_THROW(objc::send(Value(field), selector, Value()), ns::Exception) << selector;
    EXPECT_THROW(objc::send(objc::getClass("VXFancyPasswordField"), classSelector, Value()), ns::Exception);
    EXPECT_EQ(field->localizer(), before);
  };
  raises("setLocalizer:", "setSharedLocalizer:");
  raises("setResources:", "setSharedResources:");
  EXPECT_TRUE(field->resources());

  // Each case returns nil at a different step: the starting settings, the generator, or the
  // password the generator makes.
  struct Case {
    const char* what;
    bool startsNil, givesGenerator;
    std::optional<std::string> password;
  };
  for (const auto& c : {Case{"nil settings", true, true, "new"}, Case{"no generator", false, false, "new"},
                        Case{"nil password", false, true, std::nullopt}}) {
    SCOPED_TRACE(c.what);
    ForeignGeneratorDelegate hostile;
    if (c.startsNil) hostile.start = nullptr;
    hostile.givesGenerator = c.givesGenerator;
    hostile.password = c.password;
    field->setGeneratorDelegate(hostile.delegate());
    objc::send(Value(field), "passwordGeneratorButton_action:", Value());
    EXPECT_EQ(field->stringValue(), "kept");
    // Nil settings alone keep the popover from opening. With no generator or a nil password it
    // opens, but the text is not replaced.
    EXPECT_EQ(field->passwordGeneratorSettingsPopoverController()->popover() != nullptr, !c.startsNil);
    UserDriver::clickOutsidePopovers();
    EXPECT_TRUE(field->isShowingBullets());
  }
  field->setStringValue("hunter2");
  // Descriptions end up in logs, so the field's own must not contain the password.
  EXPECT_EQ(objc::description(Value(field)).find("hunter2"), std::string::npos);
}

TEST_F(VXFancyPasswordFieldTests, SettingBulletsFromAWorkerReturnsOnceTheMainThreadShowsIt) {
  field->setHasToggleButton(true);
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    field->setIsShowingBullets(false);
    returned = true;
  });
  bool shownOnReturn = false;
  // The setter waits for the main thread, so this thread has to keep its run loop going; joining
  // the worker straight away would leave each waiting for the other.
  ASSERT_TRUE(ns::RunLoop::main().runUntil(
      [&] {
        // Read as soon as the worker is seen to have returned, so that a setter coming back before
        // the change was shown can be caught.
        if (returned) shownOnReturn = field->showsText();
        return returned.load();
      },
      5s));
  worker.join();
  EXPECT_TRUE(shownOnReturn);
  EXPECT_EQ(field->toggleButton()->state(), ns::ControlState::off);
}

TEST_F(VXFancyPasswordFieldTests, AReleasedFieldTakesItsOwnButtonsAway) {
  withBothButtons();
  const auto toggle = field->toggleButton();
  const auto generate = field->passwordGeneratorButton();
  generate->performClick();
  // Weak, so that the test does not keep the controller alive past the field that owns it.
  const objc::Weak<VXPasswordGeneratorSettingsPopoverController> controller =
      field->passwordGeneratorSettingsPopoverController();
  const auto popover = controller.lock()->popover();
  const auto copy = ns::Button::make();
  window->contentView()->addSubview(copy);
  field->setCopyButton(copy);
  // The superview and the fixture both hold the field, so it has to leave the view before the
  // reset below can destroy it.
  field->removeFromSuperview();
  const objc::Weak<VXFancyPasswordField> weak = field;
  field.reset();
  ASSERT_FALSE(weak.lock());
  EXPECT_FALSE(controller.lock());
  EXPECT_FALSE(popover->isShown());
  EXPECT_FALSE(toggle->superview());
  EXPECT_FALSE(generate->superview());
  // The test's references keep the buttons alive longer than the field, so their target must be
  // cleared along with it.
  EXPECT_FALSE(generate->target());
  EXPECT_EQ(copy->superview(), window->contentView()) << "a button given from outside stays";
}

}  // namespace
