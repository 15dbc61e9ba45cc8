/*
 * Shows password generator settings as a slider and four check boxes and turns user input into new
 * settings objects. The view built here sets its controls on the controller by selector; loadView
 * then fills them from settings_ and reports those starting settings to the delegate. After that,
 * each action compares its control with settings_, and only a difference replaces settings_ and
 * reaches the delegate through notify. initWithLocalizer has to run before the view loads, because
 * loadView dereferences both localizer_ and settings_.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordGenerator/VXPasswordGeneratorSettingsViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXPasswordGeneratorSettingsViewController;

// AppKit's default coordinates start at the bottom left, so a larger y is higher up: the row at 90
// is the top check box and the one at 18 the lowest.
ns::Rect row(double y, double width = 240) { return {20, y, width, 18}; }

// The action is a selector given by name, so it has to match an entry in the instanceMethods table
// below for a click to reach the controller.
objc::Ref<ns::Button> checkBox(const objc::Id& owner, const char* action, double y) {
  auto box = ns::Button::make(row(y));
  box->setButtonType(ns::ButtonType::switchButton);
  box->setTarget(owner);
  box->setAction(action);
  return box;
}

// The settings view: caption, slider and number on top, the four check boxes below.
objc::Ref<ns::View> buildSettingsView(const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 280, 150});
  const objc::Value o(owner);
  auto caption = ns::TextField::makeLabel("");
  caption->setFrame({20, 118, 60, 18});
  auto slider = ns::Slider::make({84, 118, 140, 18});
  // sliderLengthAction takes the slider's value as it is, so these two bounds decide which lengths
  // a user can choose. Another interface file brings its own bounds.
  slider->setMinValue(static_cast<double>(C::minimumLength));
  slider->setMaxValue(static_cast<double>(C::maximumLength));
  slider->setTarget(owner);
  slider->setAction("sliderLength_action:");
  auto number = ns::TextField::makeLabel("");
  number->setFrame({230, 118, 30, 18});
  auto upper = checkBox(owner, "checkBoxUseMixedCaseLetters_action:", 90);
  auto digits = checkBox(owner, "checkBoxIncludeDigits_action:", 66);
  auto symbols = checkBox(owner, "checkBoxIncludeSymbols_action:", 42);
  auto ambiguous = checkBox(owner, "checkBoxAvoidAmbigousCharacters_action:", 18);
  for (const objc::Ref<ns::View>& sub : std::initializer_list<objc::Ref<ns::View>>{caption, slider, number, upper, digits, symbols, ambiguous})
    view->addSubview(sub);
  // The controller holds these outlets weakly. The subviews of the view are what keep the controls
  // alive once the local references here are gone.
  objc::send(o, "setTextFieldLengthLabel:", objc::Value(caption));
  objc::send(o, "setSliderLength:", objc::Value(slider));
  objc::send(o, "setTextFieldLength:", objc::Value(number));
  objc::send(o, "setCheckBoxUseMixedCaseLetters:", objc::Value(upper));
  objc::send(o, "setCheckBoxIncludeDigits:", objc::Value(digits));
  objc::send(o, "setCheckBoxIncludeSymbols:", objc::Value(symbols));
  objc::send(o, "setCheckBoxAvoidAmbigousCharacters:", objc::Value(ambiguous));
  return view;
}

// The initialiser does the work: it registers the builder during static initialisation, under the
// name that nibName returns by default.
const bool settingsView = ns::InterfaceBuilders::addView(C::interfaceFileName, buildSettingsView);

}  // namespace

OBJC_CLASS(VXPasswordGeneratorSettingsViewController, "CorvixNativeUI.VXPasswordGeneratorSettingsViewController",
           .alloc = objc::allocate<VXPasswordGeneratorSettingsViewController>,
           .superclass = "NSViewController",
           .instanceMethods = {
               objc::unavailableInit(),
               objc::unavailableArchiveInit(),
               {"initWithNibName:bundle:",
                [](C&, const objc::Value&, const objc::Value&) {
                  // A controller made this way would have neither a localizer nor settings, and
                  // loadView needs both.
                  ns::fatal("VXPasswordGeneratorSettingsViewController: initWithNibName:bundle: is not available");
                }},
               {"initWithLocalizer:settings:", &C::initWithLocalizer},
               {"settings", &C::settings},
               {"sliderLength_action:", [](C& c, const objc::Value&) { c.sliderLengthAction(); }},
               {"checkBoxUseMixedCaseLetters_action:", [](C& c, const objc::Value&) { c.checkBoxUseMixedCaseLettersAction(); }},
               {"checkBoxIncludeDigits_action:", [](C& c, const objc::Value&) { c.checkBoxIncludeDigitsAction(); }},
               {"checkBoxIncludeSymbols_action:", [](C& c, const objc::Value&) { c.checkBoxIncludeSymbolsAction(); }},
               {"checkBoxAvoidAmbigousCharacters_action:",
                [](C& c, const objc::Value&) { c.checkBoxAvoidAmbigousCharactersAction(); }},
               {"setTextFieldLengthLabel:", &C::setTextFieldLengthLabel},
               {"setSliderLength:", &C::setSliderLength},
               {"setTextFieldLength:", &C::setTextFieldLength},
               {"setCheckBoxUseMixedCaseLetters:", &C::setCheckBoxUseMixedCaseLetters},
               {"setCheckBoxIncludeDigits:", &C::setCheckBoxIncludeDigits},
               {"setCheckBoxIncludeSymbols:", &C::setCheckBoxIncludeSymbols},
               {"setCheckBoxAvoidAmbigousCharacters:", &C::setCheckBoxAvoidAmbigousCharacters},
           });

// The interface file name is only stored here; nibName hands it out later, when the view loads. If
// initWithLocalizer throws, the exception leaves this method and the shared pointer frees the
// controller.
objc::Ref<C> VXPasswordGeneratorSettingsViewController::make(const objc::Ref<VXLocalizer>& localizer,
                                                             const objc::Ref<VXPasswordGeneratorSettings>& settings,
                                                             std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(localizer, settings);
  return controller;
}

void VXPasswordGeneratorSettingsViewController::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                                                                  const objc::Ref<VXPasswordGeneratorSettings>& settings) {
  // Both arguments are checked before either is stored, so a failed call leaves the members as
  // they were.
  if (!localizer || !settings)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPasswordGeneratorSettingsViewController initWithLocalizer:settings:]: a localizer and "
                        "settings must be given");
  localizer_ = localizer;
  settings_ = settings;
}

void VXPasswordGeneratorSettingsViewController::loadView() {
  NS_MAIN_THREAD_ONLY();
  // The outlets are connected while the base class loads the interface, so this comes first;
  // before it they are empty and the steps below would skip every control.
  ns::ViewController::loadView();
  if (const auto caption = textFieldLengthLabel()) caption->setStringValue(localizer_->localize("Length"));
  const std::pair<objc::Ref<ns::Button>, const char*> titles[] = {
      {checkBoxUseMixedCaseLetters(), "Include uppercase letters"},
      {checkBoxIncludeDigits(), "Include digits"},
      {checkBoxIncludeSymbols(), "Include symbols"},
      {checkBoxAvoidAmbigousCharacters(), "Avoid ambiguous characters"},
  };
  for (const auto& [box, title] : titles)
    if (box) box->setTitle(localizer_->localize(title));
  if (const auto slider = sliderLength()) {
    slider->setIntegerValue(settings_->length());
    // The number is read back from the slider rather than taken from settings_, so the text agrees
    // with a slider that has limited the value to its range. A length of 80 on a slider ending at
    // 64 shows 64, and settings_ is not changed here.
    if (const auto number = textFieldLength()) number->setStringValue(std::to_string(slider->integerValue()));
  }
  const std::pair<objc::Ref<ns::Button>, bool> states[] = {
      {checkBoxUseMixedCaseLetters(), settings_->includeUpperCaseLetters()},
      {checkBoxIncludeDigits(), settings_->includeDigits()},
      {checkBoxIncludeSymbols(), settings_->includeSymbols()},
      {checkBoxAvoidAmbigousCharacters(), settings_->avoidAmbiguousCharacters()},
  };
  // Setting a state from code does not send the button's action in AppKit, so flagAction does not
  // run for these.
  for (const auto& [box, on] : states)
    if (box) box->setState(on ? ns::ControlState::on : ns::ControlState::off);
  // Comes last, so that the delegate finds the controls already showing the settings it is told
  // about. A delegate set after the view has loaded misses this call.
  notify();
}

void VXPasswordGeneratorSettingsViewController::sliderLengthAction() {
  NS_MAIN_THREAD_ONLY();
  const auto slider = sliderLength();
  if (!slider) return;
  const std::int64_t length = slider->integerValue();
  const auto number = textFieldLength();
  // An interface file that has the slider must connect the number field too, because the first
  // slider action stops the program without it.
  if (!number) ns::fatal("VXPasswordGeneratorSettingsViewController: the length text field is not connected");
  number->setStringValue(std::to_string(length));
  // A drag from 12.1 to 12.3 still reads as 12 and ends here, with no new object and no call to
  // the delegate.
  if (length == settings_->length()) return;
  // This refers into the object that settings_ holds, and the assignment below may release that
  // object, so s must not be read after it.
  const auto& s = *settings_;
  settings_ = VXPasswordGeneratorSettings::make(length, s.includeUpperCaseLetters(), s.includeDigits(), s.includeSymbols(),
                                                s.avoidAmbiguousCharacters());
  notify();
}

void VXPasswordGeneratorSettingsViewController::flagAction(const objc::Weak<ns::Button>& outlet, Flag flag) {
  NS_MAIN_THREAD_ONLY();
  const auto box = outlet.lock();
  if (!box) return;
  // Mixed counts as set.
  const bool set = box->state() != ns::ControlState::off;
  const auto& s = *settings_;
  bool upper = s.includeUpperCaseLetters(), digits = s.includeDigits(), symbols = s.includeSymbols(),
       ambiguous = s.avoidAmbiguousCharacters();
  // A reference to one of the four local copies, so the assignment below alters just that flag.
  // With Flag::digits and the box switched off, digits goes from true to false and the other three
  // are carried over. A new Flag value without its own test here would end up changing ambiguous.
  bool& changed = flag == Flag::upperCase ? upper : flag == Flag::digits ? digits : flag == Flag::symbols ? symbols : ambiguous;
  if (changed == set) return;
  changed = set;
  settings_ = VXPasswordGeneratorSettings::make(s.length(), upper, digits, symbols, ambiguous);
  notify();
}

void VXPasswordGeneratorSettingsViewController::checkBoxUseMixedCaseLettersAction() { flagAction(mixedCase_, Flag::upperCase); }
void VXPasswordGeneratorSettingsViewController::checkBoxIncludeDigitsAction() { flagAction(digits_, Flag::digits); }
void VXPasswordGeneratorSettingsViewController::checkBoxIncludeSymbolsAction() { flagAction(symbols_, Flag::symbols); }
void VXPasswordGeneratorSettingsViewController::checkBoxAvoidAmbigousCharactersAction() {
  flagAction(ambiguous_, Flag::ambiguous);
}

void VXPasswordGeneratorSettingsViewController::scrollWheel(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  const auto slider = sliderLength();
  if (!slider || !event) return;
  // NaN would pass through trunc and clamp, and converting it to an integer is undefined
  // behaviour.
  if (std::isnan(event->scrollingDeltaY())) return;
  // The slider limits the length anyway; the clamp keeps the arithmetic in range.
  const double delta = std::clamp(std::trunc(event->scrollingDeltaY()), -1e6, 1e6);
  const std::int64_t current = slider->integerValue();
  // With the slider at 20, a delta of 2.7 is cut to 2 and gives 18, while -2.7 gives 22. A delta
  // of 0.9 is cut to 0 and ends at the next test.
  const std::int64_t wanted = current - static_cast<std::int64_t>(delta);
  if (wanted == current) return;
  slider->setIntegerValue(wanted);
  // Setting the value from code sends no action, so the handler is called directly. It reads the
  // slider again and so sees the limited value: at 64 a delta of -3 asks for 67, the slider stays
  // at 64 and nothing is reported.
  sliderLengthAction();
}

// Locking the weak delegate keeps it alive during the call. Without a delegate the change is still
// kept in settings_.
void VXPasswordGeneratorSettingsViewController::notify() {
  if (const auto d = delegate()) d->passwordGeneratorSettingsViewControllerSettingsDidChange(*this, settings_);
}
