/*
 * Runs a progress panel whose text, range and buttons can be set before its window exists and from
 * other threads. Each setter stores its value under a mutex and, once the window has loaded, also
 * passes it to the control on the main thread. Getters ask the control when called on the main
 * thread after loading, and otherwise return the stored value. Loading the window replays the
 * stored values into the new controls. The panel appears as a sheet or as a window of its own, and
 * a click on Cancel goes to the handler the caller set.
 */
#include "CorvixNativeUI/Alerts/ProgressPanel/VXProgressPanelController.h"

#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXProgressPanelController;

// The setters for the button, indicator and text field must stay in this table: the panel builder
// connects the controls by sending those selectors. Creating the controller from a window stops
// the program, because the window has to come from the builder.
std::vector<objc::MethodDef> controllerMethods() {
  return {
      {"initWithLocalizer:", &C::initWithLocalizer},
      {"initWithWindow:", [](C&, const objc::Value&) { ns::fatal("init(window:) is not supported"); }},
      objc::unavailableArchiveInit(),
      objc::unavailableInit(),
      {"localizer", &C::localizer},
      {"didClickCancel", &C::didClickCancel},
      {"setDidClickCancel:", &C::setDidClickCancel},
      {"message", &C::message},
      {"setMessage:", &C::setMessage},
      {"isCancelButtonEnabled", &C::isCancelButtonEnabled},
      {"setIsCancelButtonEnabled:", &C::setIsCancelButtonEnabled},
      {"isCancelButtonVisible", &C::isCancelButtonVisible},
      {"setIsCancelButtonVisible:", &C::setIsCancelButtonVisible},
      {"isIndeterminate", &C::isIndeterminate},
      {"setIsIndeterminate:", &C::setIsIndeterminate},
      {"usesThreadedAnimation", &C::usesThreadedAnimation},
      {"setUsesThreadedAnimation:", &C::setUsesThreadedAnimation},
      {"minimumValue", &C::minimumValue},
      {"setMinimumValue:", &C::setMinimumValue},
      {"maximumValue", &C::maximumValue},
      {"setMaximumValue:", &C::setMaximumValue},
      {"currentValue", &C::currentValue},
      {"setCurrentValue:", &C::setCurrentValue},
      {"buttonCancel", &C::buttonCancel},
      {"setButtonCancel:", &C::setButtonCancel},
      {"progressIndicator", &C::progressIndicator},
      {"setProgressIndicator:", &C::setProgressIndicator},
      {"textFieldMessage", &C::textFieldMessage},
      {"setTextFieldMessage:", &C::setTextFieldMessage},
      {"windowNibName", &C::windowNibName},
      {"beginSheetModalForWindow:", &C::beginSheetModalForWindow},
      {"endSheet", &C::endSheet},
      {"forceDisplay", &C::forceDisplay},
      {"buttonCancel_Action:", &C::buttonCancel_Action},
  };
}

// The panel: a message label above the indicator, Cancel at the bottom right.
objc::Ref<ns::Window> buildProgressPanel(const objc::Id& owner) {
  // Rows count up from the bottom: Cancel covers 12 to 40, the indicator 48 to 68 and the label 72
  // to 90 of the 110 points. The right edges line up at 400, from 20 + 380 and 310 + 90, which
  // leaves a margin of 20.
  auto window = ns::Window::make({0, 0, 420, 110}, ns::Window::titled);
  const auto& content = window->contentView();
  auto message = ns::TextField::makeLabel("");
  message->setFrame({20, 72, 380, 18});
  auto indicator = ns::ProgressIndicator::make({20, 48, 380, 20});
  auto cancel = ns::Button::make({310, 12, 90, 28});
  // Stays in place when there is no localizer; otherwise windowDidLoad replaces it.
  cancel->setTitle("Cancel");
  cancel->setTarget(owner);
  cancel->setAction("buttonCancel_Action:");
  content->addSubview(message);
  content->addSubview(indicator);
  content->addSubview(cancel);
  // The owner arrives as a plain object reference, so the controls are connected by message
  // instead of through the controller's C++ type.
  const objc::Value o(owner);
  objc::send(o, "setTextFieldMessage:", message);
  objc::send(o, "setProgressIndicator:", indicator);
  objc::send(o, "setButtonCancel:", cancel);
  return window;
}

// Runs during static initialization, so the builder is known under the interface name before a
// controller asks for its window.
const bool builderAdded = ns::InterfaceBuilders::add(VXProgressPanelController::interfaceFileName, buildProgressPanel);

}  // namespace

VX_CLASS(VXProgressPanelController, .superclass = "NSWindowController", .instanceMethods = controllerMethods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer) {
  (void)builderAdded;
  localizer_ = std::move(localizer);
}

C::~VXProgressPanelController() { isReleased_ = true; }

// Returns a copy taken under the lock, so the caller can run the handler with the mutex free.
C::DidClickCancel C::didClickCancel() const {
  const std::lock_guard lock(mutex_);
  return didClickCancel_;
}

void C::setDidClickCancel(DidClickCancel handler) {
  const std::lock_guard lock(mutex_);
  didClickCancel_ = std::move(handler);
}

// The pointer to member picks the stored value and the callback reads the matching control. A
// missing control gives nullopt, and the stored value is used instead. A change made directly on a
// control shows up here on the main thread, but other threads keep getting the last value that
// went through a setter.
template <class T>
T C::read(T Stored::*field, const std::function<std::optional<T>()>& fromControl) const {
  if (loaded_ && ns::Thread::isMainThread())
    if (auto shown = fromControl()) return *shown;
  const std::lock_guard lock(mutex_);
  return stored_.*field;
}

// Stores first, then updates the control. The lock ends with the inner block: the call below waits
// for the main thread, and if that thread were itself waiting for the mutex in a getter or setter,
// holding it would deadlock both.
template <class T>
void C::write(T Stored::*field, T value, std::function<void(C&)> toControl) {
  {
    const std::lock_guard lock(mutex_);
    stored_.*field = std::move(value);
  }
  // Before loading, storing is enough, because windowDidLoad passes the stored values on.
  if (isReleased_ || !loaded_) return;
  // The hop keeps the controller alive until the control is updated.
  vx_executeSynchronouslyOnMainThread([self = std::static_pointer_cast<C>(this->self()), toControl = std::move(toControl)] {
    // Checked again, since time may pass before the main thread gets to this.
    if (!self->isReleased_) toControl(*self);
  });
}

std::string C::message() const {
  return read<std::string>(&Stored::message, [this]() -> std::optional<std::string> {
    // An empty text in the field counts as an answer; only a missing field falls back to the
    // stored message.
    if (const auto field = textFieldMessage()) return field->stringValue();
    return std::nullopt;
  });
}

void C::setMessage(std::string message) {
  write<std::string>(&Stored::message, message, [message](C& c) {
    if (const auto field = c.textFieldMessage()) field->setStringValue(message);
  });
}

bool C::isCancelButtonEnabled() const {
  return read<bool>(&Stored::cancelEnabled, [this]() -> std::optional<bool> {
    if (const auto button = buttonCancel()) return button->isEnabled();
    return std::nullopt;
  });
}

void C::setIsCancelButtonEnabled(bool enabled) {
  write<bool>(&Stored::cancelEnabled, enabled, [enabled](C& c) {
    if (const auto button = c.buttonCancel()) button->setEnabled(enabled);
  });
}

bool C::isCancelButtonVisible() const {
  return read<bool>(&Stored::cancelVisible, [this]() -> std::optional<bool> {
    // The control keeps the opposite flag: visible is true when hidden is false, and the setter
    // turns it round in the same way.
    if (const auto button = buttonCancel()) return !button->isHidden();
    return std::nullopt;
  });
}

void C::setIsCancelButtonVisible(bool visible) {
  write<bool>(&Stored::cancelVisible, visible, [visible](C& c) {
    if (const auto button = c.buttonCancel()) button->setHidden(!visible);
  });
}

bool C::isIndeterminate() const {
  return read<bool>(&Stored::indeterminate, [this]() -> std::optional<bool> {
    if (const auto indicator = progressIndicator()) return indicator->isIndeterminate();
    return std::nullopt;
  });
}

void C::setIsIndeterminate(bool indeterminate) {
  write<bool>(&Stored::indeterminate, indeterminate, [indeterminate](C& c) {
    if (const auto indicator = c.progressIndicator()) {
      indicator->setIndeterminate(indeterminate);
      // Runs on every update, with false as well as true, and names the controller as the sender.
      indicator->startAnimation(c.self());
    }
  });
}

bool C::usesThreadedAnimation() const {
  return read<bool>(&Stored::threadedAnimation, [this]() -> std::optional<bool> {
    if (const auto indicator = progressIndicator()) return indicator->usesThreadedAnimation();
    return std::nullopt;
  });
}

void C::setUsesThreadedAnimation(bool uses) {
  write<bool>(&Stored::threadedAnimation, uses, [uses](C& c) {
    if (const auto indicator = c.progressIndicator()) indicator->setUsesThreadedAnimation(uses);
  });
}

double C::minimumValue() const {
  return read<double>(&Stored::minimum, [this]() -> std::optional<double> {
    if (const auto indicator = progressIndicator()) return indicator->minValue();
    return std::nullopt;
  });
}

void C::setMinimumValue(double value) {
  write<double>(&Stored::minimum, value, [value](C& c) {
    if (const auto indicator = c.progressIndicator()) indicator->setMinValue(value);
  });
}

double C::maximumValue() const {
  return read<double>(&Stored::maximum, [this]() -> std::optional<double> {
    if (const auto indicator = progressIndicator()) return indicator->maxValue();
    return std::nullopt;
  });
}

void C::setMaximumValue(double value) {
  write<double>(&Stored::maximum, value, [value](C& c) {
    if (const auto indicator = c.progressIndicator()) indicator->setMaxValue(value);
  });
}

double C::currentValue() const {
  return read<double>(&Stored::current, [this]() -> std::optional<double> {
    if (const auto indicator = progressIndicator()) return indicator->doubleValue();
    return std::nullopt;
  });
}

// The value is not checked against the minimum and maximum here; it is stored and passed on as
// given.
void C::setCurrentValue(double value) {
  write<double>(&Stored::current, value, [value](C& c) {
    if (const auto indicator = c.progressIndicator()) indicator->setDoubleValue(value);
  });
}

void C::windowDidLoad() {
  WindowController::windowDidLoad();
  // Must come before the setters below, because write leaves the controls alone until this is
  // true.
  loaded_ = true;
  if (const auto w = window(); w && localizer_) w->setTitle(localizer_->localize("Progress"));
  if (const auto button = buttonCancel(); button && localizer_) button->setTitle(localizer_->localize("Cancel"));
  Stored values;
  {
    // Copied out under the lock and replayed after it is released, since every setter below takes
    // the same mutex.
    const std::lock_guard lock(mutex_);
    values = stored_;
  }
  setMessage(values.message);
  setIsCancelButtonEnabled(values.cancelEnabled);
  setIsCancelButtonVisible(values.cancelVisible);
  setIsIndeterminate(values.indeterminate);
  setUsesThreadedAnimation(values.threadedAnimation);
  // The range goes in before the current value, so a value of 150 in a range up to 200 is not set
  // while the indicator still has its initial maximum.
  setMinimumValue(values.minimum);
  setMaximumValue(values.maximum);
  setCurrentValue(values.current);
}

void C::beginSheetModalForWindow(const objc::Ref<ns::Window>& parent) {
  if (isReleased_) return;
  // Asking for the window loads it on first use, which also runs windowDidLoad, so the controls
  // are filled in before the panel appears.
  const auto panel = window();
  if (!panel) return;
  // Already a sheet on this parent, so a repeated call changes nothing.
  if (panel->isSheet() && parent && panel->sheetParent() == parent) return;
  // With no parent the panel opens as an ordinary window.
  if (!parent) {
    panel->makeKeyAndOrderFront();
  } else {
    // A sheet hangs on its parent, so a hidden parent is brought up first.
    if (!parent->isVisible()) parent->makeKeyAndOrderFront();
    parent->beginSheet(panel, nullptr);
  }
  if (const auto indicator = progressIndicator()) indicator->startAnimation(self());
}

void C::endSheet() {
  if (isReleased_) return;
  // Tests for a loaded window first, because asking for it would otherwise build the panel just to
  // hide it.
  const auto panel = isWindowLoaded() ? window() : nullptr;
  if (!panel) return;
  // A panel opened without a parent has no sheet to end and is simply ordered out below.
  if (const auto parent = panel->sheetParent()) parent->endSheet(panel);
  panel->orderOut();
}

// Lets code that keeps the main thread busy show its progress: pending drawing is done at once,
// then the main run loop gets a short turn.
void C::forceDisplay() {
  if (isReleased_) return;
  const auto indicator = progressIndicator();
  if (!indicator) return;
  if (const auto w = indicator->window()) w->displayIfNeeded();
  // The condition is always false, so the loop is left by the one millisecond limit and not by an
  // event.
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(1));
}

void C::buttonCancel_Action(const objc::Value&) {
  if (isReleased_) return;
  // Works on a copy with the mutex free, so the handler may replace itself or call the setters.
  // Nothing here closes the panel; that is left to the handler.
  if (const auto handler = didClickCancel()) handler(std::static_pointer_cast<C>(self()));
}
