/*
 * Tests the settings popover together with the real view controller inside it. The fixture puts an
 * anchor button in a window, lets a foreign object act as localizer and gives the controller a
 * recorder as delegate. A test opens the popover, works the controls or the scroll wheel and then
 * compares what the recorder received. Since opening already reports once, tests that count
 * changes clear the recorder first.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordGenerator/VXPasswordGeneratorSettingsPopoverController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using objc::Value;
using Settings = Ref<VXPasswordGeneratorSettings>;
using VC = VXPasswordGeneratorSettingsViewController;

// Records what the popover controller reports.
struct Recorder final : VXPasswordGeneratorSettingsPopoverControllerDelegate {
  void passwordGeneratorSettingsPopoverControllerSettingsDidChange(VXPasswordGeneratorSettingsPopoverController* c,
                                                                   const Settings& settings) override {
    // Holds on to the reported object itself, so tests can compare identity and not just values.
    reported.push_back(settings);
    controllers.push_back(c);
  }
  void passwordGeneratorSettingsPopoverControllerDidClose(VXPasswordGeneratorSettingsPopoverController* c) override {
    // Stored for comparison, not for use: the pointer is null when the report comes from a
    // destructor.
    closed.push_back(c);
  }
  std::vector<Settings> reported;
  std::vector<VXPasswordGeneratorSettingsPopoverController*> controllers;
  std::vector<VXPasswordGeneratorSettingsPopoverController*> closed;
};

// The settings view without its length number.
const bool withoutLength = ns::InterfaceBuilders::addView("TestGeneratorSettingsWithoutLength", [](const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 100, 50});
  auto slider = ns::Slider::make({0, 0, 80, 18});
  slider->setMinValue(1);
  slider->setMaxValue(20);
  view->addSubview(slider);
  // Connects the slider through its outlet setter. It is the one outlet set here, so the length
  // text field stays null for the death test at the end.
  objc::send(Value(owner), "setSliderLength:", Value(slider));
  return view;
});

struct VXPasswordGeneratorSettingsPopoverControllerTests : testing::Test {
  // The window and the button are member initializers and so exist before this body runs.
  VXPasswordGeneratorSettingsPopoverControllerTests() {
    window->contentView()->addSubview(anchor);
    window->makeKeyAndOrderFront();
    localizerObject = objc::ForeignObject::make({"VXLocalizer"}, [this](objc::Selector, std::span<const Value> args) {
      // Logs the key and returns it with a prefix, which shows both that a text was looked up and
      // that the answer was used.
      asked.push_back(*args[0].string());
      return Value("[x] " + *args[0].string());
    });
    controller = VXPasswordGeneratorSettingsPopoverController::make(localizer());
    controller->setDelegate(recorder);
  }
  Ref<VXLocalizer> localizer() { return localizerObject->adapter<VXLocalizer>(); }
  // Returns its own reference, so the view controller outlives the one the popover controller
  // drops on closing.
  Ref<VC> shown(const Settings& settings) {
    controller->show(anchor, settings);
    return controller->viewController();
  }

  UserDriver driver;
  const Ref<ns::Window> window = ns::Window::make({0, 0, 400, 300});
  const Ref<ns::Button> anchor = ns::Button::make({300, 10, 22, 22});
  Ref<objc::ForeignObject> localizerObject;
  std::vector<std::string> asked;
  // The popover controller holds its delegate weakly, so the fixture has to own the recorder.
  const std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // Declared last and so destroyed first: a closing reported from its destructor still finds the
  // recorder and the window alive.
  Ref<VXPasswordGeneratorSettingsPopoverController> controller;
};

TEST_F(VXPasswordGeneratorSettingsPopoverControllerTests, OpeningShowsTheSettingsAndReportsThemOnce) {
  const auto start = VXPasswordGeneratorSettings::make(12, true, false, true, false);
  const auto vc = shown(start);
  ASSERT_TRUE(vc);
  // Five keys in a fixed order; a label looked up twice or left out would fail here.
  EXPECT_EQ(asked, (std::vector<std::string>{"Length", "Include uppercase letters", "Include digits", "Include symbols",
                                             "Avoid ambiguous characters"}));
  EXPECT_EQ(vc->textFieldLengthLabel()->stringValue(), "[x] Length");
  EXPECT_EQ(vc->checkBoxIncludeDigits()->title(), "[x] Include digits");
  EXPECT_EQ(vc->sliderLength()->integerValue(), 12);
  EXPECT_EQ(vc->textFieldLength()->stringValue(), "12");
  EXPECT_EQ(vc->checkBoxUseMixedCaseLetters()->state(), ns::ControlState::on);
  EXPECT_EQ(vc->checkBoxIncludeDigits()->state(), ns::ControlState::off);
  EXPECT_EQ(vc->checkBoxIncludeSymbols()->state(), ns::ControlState::on);
  EXPECT_EQ(vc->checkBoxAvoidAmbigousCharacters()->state(), ns::ControlState::off);
  // Opening sets a slider and four check boxes, yet this must add up to a single report.
  ASSERT_EQ(recorder->reported.size(), 1u);
  EXPECT_EQ(recorder->reported[0], start) << "the starting settings, before any input";
  EXPECT_EQ(recorder->controllers[0], controller.get());

  const auto& popover = controller->popover();
  EXPECT_TRUE(popover->isShown());
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::transient);
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxY);
  EXPECT_EQ(popover->positioningView(), anchor);
  EXPECT_EQ(popover->positioningRect(), anchor->bounds()) << "the whole anchor";
  EXPECT_EQ(popover->contentSize(), (ns::Size{280, 150}));
  // The tests start from length 12, so the limits must not cut it off.
  EXPECT_LE(VC::minimumLength, 12);
  EXPECT_GE(VC::maximumLength, 12);
}

TEST_F(VXPasswordGeneratorSettingsPopoverControllerTests, EffectiveChangesReportNewSettingsObjects) {
  const auto vc = shown(VXPasswordGeneratorSettings::defaultSettings());
  // Drops the report made on opening, so that the counts below start at zero.
  recorder->reported.clear();
  const auto slider = vc->sliderLength();
  // The popover's content is in no window here: its controls are clicked as the popover would.
  slider->performClick();
  EXPECT_TRUE(recorder->reported.empty()) << "the slider at its own value reports nothing";
  EXPECT_EQ(vc->textFieldLength()->stringValue(), "12");

  slider->setIntegerValue(20);
  // Setting a value in code sends no action, so the action is sent by hand, as the slider would
  // after a drag.
  objc::send(Value(vc), "sliderLength_action:", Value());
  ASSERT_EQ(recorder->reported.size(), 1u);
  EXPECT_EQ(recorder->reported[0]->length(), 20);
  EXPECT_TRUE(recorder->reported[0]->includeUpperCaseLetters()) << "the flags are copied";
  EXPECT_EQ(vc->textFieldLength()->stringValue(), "20");

  const auto symbols = vc->checkBoxIncludeSymbols();
  // On and then off again: the second click restores the earlier values but must still produce a
  // report and an object of its own.
  symbols->performClick();
  symbols->performClick();
  ASSERT_EQ(recorder->reported.size(), 3u);
  EXPECT_TRUE(recorder->reported[1]->includeSymbols());
  EXPECT_FALSE(recorder->reported[2]->includeSymbols());
  EXPECT_NE(recorder->reported[1], recorder->reported[2]);
  EXPECT_EQ(recorder->reported[2]->length(), 20);

  const auto digits = vc->checkBoxIncludeDigits();
  digits->setAllowsMixedState(true);
  digits->setState(ns::ControlState::mixed);
  objc::send(Value(vc), "checkBoxIncludeDigits_action:", Value());
  EXPECT_EQ(recorder->reported.size(), 3u) << "mixed counts as set, and digits were already set";
  // The view controller's current settings are the very object it reported last.
  EXPECT_EQ(vc->settings(), recorder->reported.back());
}

TEST_F(VXPasswordGeneratorSettingsPopoverControllerTests, TheScrollWheelMovesTheLengthWithinTheRange) {
  const auto vc = shown(VXPasswordGeneratorSettings::make(12, true, true, false, true));
  recorder->reported.clear();
  // A positive scroll shortens: 1.5 counts as one whole line, so 12 becomes 11. The next scroll of
  // -2 takes 11 to 13.
  driver.scrollWheel(vc->checkBoxIncludeDigits(), 1.5);
  ASSERT_EQ(recorder->reported.size(), 1u) << "a scroll over any part of the view reaches the controller";
  EXPECT_EQ(recorder->reported[0]->length(), 11);
  driver.scrollWheel(vc->view(), -2);
  EXPECT_EQ(vc->settings()->length(), 13);
  driver.scrollWheel(vc->view(), 0.7);
  EXPECT_EQ(recorder->reported.size(), 2u) << "a fraction of a line changes nothing";
  // Far more lines than a 32-bit integer can hold. The length must stop at the maximum instead of
  // wrapping round.
  driver.scrollWheel(vc->view(), -1e12);
  EXPECT_EQ(vc->settings()->length(), VC::maximumLength);
}

TEST_F(VXPasswordGeneratorSettingsPopoverControllerTests, AnOutOfRangeLengthShowsTheLimitAndKeepsTheSetting) {
  // 500 lies above the maximum. Opening limits what is shown but must not rewrite the caller's
  // settings.
  const auto vc = shown(VXPasswordGeneratorSettings::make(500, false, false, false, false));
  EXPECT_EQ(vc->textFieldLength()->stringValue(), std::to_string(VC::maximumLength));
  EXPECT_EQ(vc->settings()->length(), 500);
}

TEST_F(VXPasswordGeneratorSettingsPopoverControllerTests, ClosingIsReportedOnceAndAgainOnReleaseOnlyToASetDelegate) {
  shown(VXPasswordGeneratorSettings::defaultSettings());
  // Copies the reference, because the controller drops its own while the popover closes.
  const auto popover = controller->popover();
  driver.closePopover(popover);
  EXPECT_EQ(recorder->closed, (std::vector<VXPasswordGeneratorSettingsPopoverController*>{controller.get()}));
  EXPECT_FALSE(controller->popover());
  EXPECT_FALSE(controller->viewController());
  // With the delegate still set, the release below would report a second closing, with a null
  // controller.
  controller->setDelegate(nullptr);
  controller.reset();
  EXPECT_EQ(recorder->closed.size(), 1u) << "released with its delegate cleared, nothing more";

  auto open = VXPasswordGeneratorSettingsPopoverController::make(localizer());
  open->setDelegate(recorder);
  open->show(anchor, VXPasswordGeneratorSettings::defaultSettings());
  // Keeps the popover alive past its controller, so it can still be asked whether it is shown.
  const auto stillShown = open->popover();
  // Runs the destructor at once, which works because the close observer holds the controller
  // weakly.
  open.reset();
  EXPECT_FALSE(stillShown->isShown()) << "a released controller closes its popover";
  ASSERT_EQ(recorder->closed.size(), 2u);
  EXPECT_EQ(recorder->closed[1], nullptr) << "reported from its release, naming no controller";
}

TEST_F(VXPasswordGeneratorSettingsPopoverControllerTests, MissingObjectsAreRefused) {
  // Each attempt lacks exactly one object. The last one goes straight to the view controller,
  // which has its own check for missing settings.
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { objc::send(Value(objc::getClass("CorvixNativeUI.VXPasswordGeneratorSettingsPopoverController")), "initWithLocalizer:", Value()); },
           [&] { controller->show(nullptr, VXPasswordGeneratorSettings::defaultSettings()); },
           [&] { controller->show(anchor, nullptr); },
           [&] { VC::make(localizer(), nullptr); },
       }) {
    try {
      attempt();
      ADD_FAILURE() << "no exception";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
  }
  // Both refused calls of show must fail before they create a popover.
  EXPECT_FALSE(controller->popover());
}

TEST(VXPasswordGeneratorSettingsDeathTests, ProgrammingErrorsStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Value vc(objc::getClass("CorvixNativeUI.VXPasswordGeneratorSettingsViewController"));
  EXPECT_DEATH(objc::send(vc, "initWithCoder:", Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(vc, "initWithNibName:bundle:", Value(), Value()), "not available");
  EXPECT_DEATH(objc::send(vc, "init"), "has not been implemented");
  EXPECT_DEATH(objc::send(Value(objc::getClass("CorvixNativeUI.VXPasswordGeneratorSettingsPopoverController")), "init"),
               "has not been implemented");
  // The interface used here connects just the slider, so working it must stop with a message that
  // names the missing text field.
  EXPECT_DEATH(
      {
        const auto localizer = objc::ForeignObject::make({"VXLocalizer"}, [](objc::Selector, std::span<const Value> a) { return a[0]; });
        const auto controller = VC::make(localizer->adapter<VXLocalizer>(), VXPasswordGeneratorSettings::defaultSettings(),
                                         "TestGeneratorSettingsWithoutLength");
        controller->view();
        controller->sliderLength()->setIntegerValue(5);
        controller->sliderLengthAction();
      },
      "length text field is not connected");
}

}  // namespace
