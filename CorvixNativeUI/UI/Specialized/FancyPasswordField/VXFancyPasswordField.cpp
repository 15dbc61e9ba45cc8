/*
 * Extends a password field with buttons that reveal the text, copy it, or open a popover for
 * generating a password. A new field takes its localizer, resources and generator delegate from
 * process-wide defaults guarded by a mutex; from then on its own state is handled on the main
 * thread, apart from the bullets flag. Buttons are wired and unwired in assignButton, whether
 * supplied from outside or made here, and those made here are placed beside the field, which
 * narrows to make room. While the popover is open, each settings change asks the delegate for a
 * generator whose password becomes the text, and closing restores the bullets.
 */
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"

#include <mutex>
#include <utility>

#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButton.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using F = VXFancyPasswordField;
using Controller = VXPasswordGeneratorSettingsPopoverController;

// Used both as names in the method table and as the actions set on buttons, so the two cannot
// drift apart.
constexpr const char* toggleAction = "toggleButton_action:";
constexpr const char* generatorAction = "passwordGeneratorButton_action:";
constexpr const char* copyAction = "copyButton_action:";

// Does not return, so callers can use the checked reference straight after the call.
[[noreturn]] void missing(const char* selector, const char* what) {
  throw ns::Exception("NSInvalidArgumentException", std::string("VXFancyPasswordField ") + selector + ": " + what + " must be given");
}

// What fields take when they are made.
struct Shared {
  std::mutex mutex;
  objc::Ref<VXLocalizer> localizer = VXBundleLocalizer::main();
  objc::Ref<VXFancyPasswordFieldResources> resources = VXFancyPasswordFieldResources::defaultResources();
  // Held strongly here while each field keeps a weak reference, so this entry can be what keeps a
  // delegate alive for the fields using it.
  objc::Ref<VXFancyPasswordFieldGeneratorDelegate> generatorDelegate =
      VXFancyPasswordFieldDefaultGeneratorDelegate::defaultDelegate();
};

Shared& shared() {
  // Built on first use; the language runs this initialisation once even if several threads arrive
  // together.
  static Shared values;
  return values;
}

// Returns a copy of the reference taken under the lock, so the object stays alive for the caller
// even if another thread replaces the default right after.
template <class T>
objc::Ref<T> read(objc::Ref<T> Shared::*member) {
  auto& values = shared();
  const std::lock_guard lock(values.mutex);
  return values.*member;
}

// Replaces the default for fields made later; existing fields keep what they took when they were
// made.
template <class T>
void write(objc::Ref<T> Shared::*member, const objc::Ref<T>& value) {
  auto& values = shared();
  const std::lock_guard lock(values.mutex);
  values.*member = value;
}

}  // namespace

// Makes the methods callable by selector. The three button actions drop the sender, and the
// popover callbacks pass on a bare pointer that is valid for the length of the call.
OBJC_CLASS(VXFancyPasswordField, "VXFancyPasswordField",
           .alloc = objc::allocate<VXFancyPasswordField>,
           .superclass = "VXPasswordField",
           .instanceMethods = {
               {"localizer", &F::localizer},
               {"setLocalizer:", &F::setLocalizer},
               {"resources", &F::resources},
               {"setResources:", &F::setResources},
               {"generatorDelegate", &F::generatorDelegate},
               {"setGeneratorDelegate:", &F::setGeneratorDelegate},
               {"isShowingBullets", &F::isShowingBullets},
               {"setIsShowingBullets:", &F::setIsShowingBullets},
               {"toggleShowingBullets", &F::toggleShowingBullets},
               {"toggleButton", &F::toggleButton},
               {"setToggleButton:", &F::setToggleButton},
               {"passwordGeneratorButton", &F::passwordGeneratorButton},
               {"setPasswordGeneratorButton:", &F::setPasswordGeneratorButton},
               {"copyButton", &F::copyButton},
               {"setCopyButton:", &F::setCopyButton},
               {"hasToggleButton", &F::hasToggleButton},
               {"setHasToggleButton:", &F::setHasToggleButton},
               {"hasPasswordGeneratorButton", &F::hasPasswordGeneratorButton},
               {"setHasPasswordGeneratorButton:", &F::setHasPasswordGeneratorButton},
               {toggleAction, [](F& f, const objc::Value&) { f.toggleButtonAction(); }},
               {generatorAction, [](F& f, const objc::Value&) { f.passwordGeneratorButtonAction(); }},
               {copyAction, [](F& f, const objc::Value&) { f.copyButtonAction(); }},
               {"passwordGeneratorSettingsPopoverController:settingsDidChange:",
                [](F& f, const objc::Ref<Controller>& c, const objc::Ref<VXPasswordGeneratorSettings>& settings) {
                  f.passwordGeneratorSettingsPopoverControllerSettingsDidChange(c.get(), settings);
                }},
               {"passwordGeneratorSettingsPopoverControllerDidClose:",
                [](F& f, const objc::Ref<Controller>& c) { f.passwordGeneratorSettingsPopoverControllerDidClose(c.get()); }},
           },
           .classMethods = {
               {"sharedLocalizer", &F::sharedLocalizer},
               {"setSharedLocalizer:", &F::setSharedLocalizer},
               {"sharedResources", &F::sharedResources},
               {"setSharedResources:", &F::setSharedResources},
               {"sharedGeneratorDelegate", &F::sharedGeneratorDelegate},
               {"setSharedGeneratorDelegate:", &F::setSharedGeneratorDelegate},
           });

objc::Ref<VXLocalizer> VXFancyPasswordField::sharedLocalizer() { return read(&Shared::localizer); }

void VXFancyPasswordField::setSharedLocalizer(const objc::Ref<VXLocalizer>& localizer) {
  // Null is refused because fields use their localizer without checking it; the same goes for the
  // resources below.
  if (!localizer) missing("setSharedLocalizer:", "a localizer");
  write(&Shared::localizer, localizer);
}

objc::Ref<VXFancyPasswordFieldResources> VXFancyPasswordField::sharedResources() { return read(&Shared::resources); }

void VXFancyPasswordField::setSharedResources(const objc::Ref<VXFancyPasswordFieldResources>& resources) {
  if (!resources) missing("setSharedResources:", "resources");
  write(&Shared::resources, resources);
}

objc::Ref<VXFancyPasswordFieldGeneratorDelegate> VXFancyPasswordField::sharedGeneratorDelegate() {
  return read(&Shared::generatorDelegate);
}

// Null is allowed here, unlike for the other two defaults: a field made afterwards has no source
// of settings, and its generator button opens nothing.
void VXFancyPasswordField::setSharedGeneratorDelegate(const objc::Ref<VXFancyPasswordFieldGeneratorDelegate>& delegate) {
  write(&Shared::generatorDelegate, delegate);
}

objc::Ref<F> VXFancyPasswordField::make(ns::Rect frame) {
  auto field = std::make_shared<F>();
  // make_shared alone does not run commonSetUp; initWithFrame does, so the field must not be
  // handed out before this call.
  field->initWithFrame(frame);
  return field;
}

// The casts give a mutable, owning reference even from a const method. Holding the result keeps
// the field alive while delegates run.
objc::Ref<F> VXFancyPasswordField::me() const {
  return std::static_pointer_cast<F>(std::const_pointer_cast<objc::Object>(self()));
}

void VXFancyPasswordField::initWithFrame(ns::Rect frame) {
  VXPasswordField::initWithFrame(frame);
  commonSetUp();
}

void VXFancyPasswordField::initWithCoder(ns::KeyedUnarchiver& coder) {
  VXPasswordField::initWithCoder(coder);
  // Runs after the superclass has decoded, so the settings made in commonSetUp win over those from
  // the archive.
  commonSetUp();
}

// Common end of both initialisers. The defaults are copied into the field first, because the
// strength colours and labels further down are read from resources_.
void VXFancyPasswordField::commonSetUp() {
  NS_MAIN_THREAD_ONLY();
  localizer_ = sharedLocalizer();
  resources_ = sharedResources();
  generatorDelegate_ = sharedGeneratorDelegate();
  setBackgroundColor(ns::Color::system("controlBackgroundColor"));
  setShowStrength(true);
  setShowStrengthLabel(showStrength());
  // showBullets reads this setting to decide whether the field takes the focus after a switch.
  setBecomesFirstResponderWhenToggled(true);
  setUsesSingleLineMode(true);
  setIsScrollable(true);
  setWraps(false);
  setStrengthColors(resources_->strengthColors());
  setStrengthLabels(resources_->strengthLabels());
}

VXFancyPasswordField::~VXFancyPasswordField() {
  // The delegate is cleared before the controller goes, so that closing the popover does not call
  // into a field being destroyed.
  if (popoverController_) popoverController_->setDelegate(nullptr);
  popoverController_.reset();
  // Clears target and action, as the button may outlive the field in its view, and takes a button
  // made here out of that view. With a null button, assignButton uses neither self() nor the
  // action, so both are fine to leave out during destruction.
  assignButton(toggleButton_, nullptr, nullptr, toggleButtonAddedAutomatically_);
  assignButton(generatorButton_, nullptr, nullptr, generatorButtonAddedAutomatically_);
}

void VXFancyPasswordField::setLocalizer(const objc::Ref<VXLocalizer>& localizer) {
  NS_MAIN_THREAD_ONLY();
  if (!localizer) missing("setLocalizer:", "a localizer");
  // Texts already on buttons stay as they are; the new localizer serves those made later, such as
  // the toggle's tooltip at the next switch.
  localizer_ = localizer;
}

void VXFancyPasswordField::setResources(const objc::Ref<VXFancyPasswordFieldResources>& resources) {
  NS_MAIN_THREAD_ONLY();
  if (!resources) missing("setResources:", "resources");
  resources_ = resources;
  // Labels and colours change at once. Buttons that already exist keep their images, since those
  // are read when a button is made.
  setStrengthLabels(resources->strengthLabels());
  setStrengthColors(resources->strengthColors());
}

objc::Ref<VXFancyPasswordFieldGeneratorDelegate> VXFancyPasswordField::generatorDelegate() const {
  NS_MAIN_THREAD_ONLY();
  // Gives null when no delegate was set or when it has since been released, so callers check the
  // result each time.
  return generatorDelegate_.lock();
}

void VXFancyPasswordField::setGeneratorDelegate(const objc::Ref<VXFancyPasswordFieldGeneratorDelegate>& delegate) {
  NS_MAIN_THREAD_ONLY();
  // Kept as a weak reference: whoever sets the delegate must keep it alive.
  generatorDelegate_ = delegate;
}

void VXFancyPasswordField::setIsShowingBullets(bool showing) {
  // The atomic exchange sets the flag and tells whether it changed. If two threads both set true
  // on a false flag, one sees the change and goes on, the other returns.
  if (showingBullets_.exchange(showing) == showing) return;
  // Weak, so that the block does nothing if the field is gone by the time it runs.
  const objc::Weak<F> weak = me();
  // The display follows the flag as it is when the switch runs, so that racing callers leave
  // display and flag agreeing.
  vx_syncOnMain([weak] {
    if (const auto field = weak.lock()) field->showBullets(field->isShowingBullets());
  });
}

void VXFancyPasswordField::toggleShowingBullets() { setIsShowingBullets(!isShowingBullets()); }

std::string VXFancyPasswordField::toggleToolTip() const {
  // Names what a click will do, not the present state: with bullets showing it offers to reveal.
  return localizer_->localize(isShowingBullets() ? "Reveal Password" : "Conceal Password");
}

// Must run on the main thread, which setIsShowingBullets sees to. Bullets and visible text are
// opposites, so showing true means setShowsText(false), and the toggle button is on while bullets
// show.
void VXFancyPasswordField::showBullets(bool showing) {
  setShowsText(!showing);
  if (becomesFirstResponderWhenToggled())
    if (const auto window = this->window()) window->makeFirstResponder(me());
  if (toggleButton_) {
    toggleButton_->setState(showing ? ns::ControlState::on : ns::ControlState::off);
    toggleButton_->setToolTip(toggleToolTip());
  }
}

void VXFancyPasswordField::setToggleButton(const objc::Ref<ns::Button>& button) {
  NS_MAIN_THREAD_ONLY();
  assignButton(toggleButton_, button, toggleAction, toggleButtonAddedAutomatically_);
}

void VXFancyPasswordField::setPasswordGeneratorButton(const objc::Ref<ns::Button>& button) {
  NS_MAIN_THREAD_ONLY();
  assignButton(generatorButton_, button, generatorAction, generatorButtonAddedAutomatically_);
}

void VXFancyPasswordField::setCopyButton(const objc::Ref<ns::Button>& button) {
  NS_MAIN_THREAD_ONLY();
  // Copy buttons are not made by this class, so the flag assignButton asks for is a throwaway that
  // stays false.
  bool madeHere = false;
  assignButton(copyButton_, button, copyAction, madeHere);
}

// Swaps the button in a slot. The old one is unwired first so that its clicks no longer arrive
// here, and it leaves its view if this class had put it there. A caller that made the new button
// itself has to set the flag again after this call.
void VXFancyPasswordField::assignButton(objc::Ref<ns::Button>& slot, const objc::Ref<ns::Button>& button,
                                        const char* action, bool& addedAutomatically) {
  if (slot) {
    slot->setTarget(nullptr);
    slot->setAction(std::nullopt);
    if (addedAutomatically) slot->removeFromSuperview();
  }
  // The flag speaks of the button in the slot: one given from outside is never laid out.
  addedAutomatically = false;
  slot = button;
  if (button) {
    button->setTarget(self());
    button->setAction(std::string(action));
  }
}

void VXFancyPasswordField::setHasToggleButton(bool has) {
  NS_MAIN_THREAD_ONLY();
  has ? addButton(Kind::toggle) : removeButton(Kind::toggle);
}

void VXFancyPasswordField::setHasPasswordGeneratorButton(bool has) {
  NS_MAIN_THREAD_ONLY();
  has ? addButton(Kind::generator) : removeButton(Kind::generator);
}

void VXFancyPasswordField::addButton(Kind kind) {
  const bool toggle = kind == Kind::toggle;
  // A button given from outside also fills the slot, so no second one is made and a repeated
  // request changes nothing.
  if (toggle ? toggleButton_ : generatorButton_) return;
  const auto toolTip = toggle ? toggleToolTip() : vx_appendingEllipsis(localizer_->localize("Generate Password"));
  const double height = bounds().size.height;
  const auto origin = frame().origin;
  // A square as high as the field; this position is provisional until layOutButtons runs at the
  // end.
  auto button = VXTextFieldAccessoryButton::make({origin.x, origin.y, height, height});
  // Keeps a click on the button from taking the keyboard focus away from the text.
  button->setRefusesFirstResponder(true);
  button->buttonCell()->setBordered(true);
  button->setBezelStyle(ns::BezelStyle::shadowlessSquare);
  // The left margin is the flexible one, so the button keeps its distance from the container's
  // right edge when that is resized.
  button->setAutoresizingMask(ns::View::minXMargin | ns::View::minYMargin);
  button->setButtonType(ns::ButtonType::onOff);
  button->setTitle("");
  button->setToolTip(toolTip);
  button->setImage(toggle ? resources_->toggleButtonImage() : resources_->generatorButtonImage());
  button->setState(toggle && isShowingBullets() ? ns::ControlState::on : ns::ControlState::off);
  if (const auto container = superview()) container->addSubview(button);
  if (toggle) {
    assignButton(toggleButton_, button, toggleAction, toggleButtonAddedAutomatically_);
    // Set after assignButton, which has just cleared it; without it placeButtons would skip the
    // button.
    toggleButtonAddedAutomatically_ = true;
  } else {
    assignButton(generatorButton_, button, generatorAction, generatorButtonAddedAutomatically_);
    generatorButtonAddedAutomatically_ = true;
  }
  // The field gives up one button's width: at 200 by 22 it becomes 178 wide, and 156 with the
  // second button.
  layOutButtons(-height);
}

void VXFancyPasswordField::removeButton(Kind kind) {
  const bool toggle = kind == Kind::toggle;
  auto& slot = toggle ? toggleButton_ : generatorButton_;
  if (!slot) return;
  // Done here for any button in the slot, since assignButton takes out of the view only those made
  // by this class.
  slot->removeFromSuperview();
  if (toggle)
    assignButton(toggleButton_, nullptr, toggleAction, toggleButtonAddedAutomatically_);
  else
    assignButton(generatorButton_, nullptr, generatorAction, generatorButtonAddedAutomatically_);
  layOutButtons(bounds().size.height);
}

// Positions follow from the field's right edge, so the buttons must be placed again once the width
// has changed. A field at x 10 narrowed from 200 to 178 ends at 188, which puts the first button
// at 187.
void VXFancyPasswordField::layOutButtons(double widthChange) {
  placeButtons();
  const auto size = frame().size;
  setFrameSize({size.width + widthChange, size.height});
  placeButtons();
}

void VXFancyPasswordField::placeButtons() {
  const double height = bounds().size.height;
  const double y = frame().origin.y;
  // Starts one point inside the right edge, so the first button overlaps the field's border by
  // that point.
  double x = frame().maxX() - 1.0;
  if (toggleButton_ && toggleButtonAddedAutomatically_) {
    toggleButton_->setFrame({x, y, height, height});
    // The generator button goes to the right of a toggle made here; without such a toggle it takes
    // the place next to the field.
    x += height;
  }
  if (generatorButton_ && generatorButtonAddedAutomatically_) generatorButton_->setFrame({x, y, height, height});
}

void VXFancyPasswordField::setEnabled(bool enabled) {
  VXPasswordField::setEnabled(enabled);
  // Asked after the superclass has taken the new value, so that the button follows the new state;
  // setEditable keeps the same order.
  if (generatorButton_) generatorButton_->setEnabled(canGenerate());
}

void VXFancyPasswordField::setEditable(bool editable) {
  VXPasswordField::setEditable(editable);
  if (generatorButton_) generatorButton_->setEnabled(canGenerate());
}

// Goes through the runtime rather than a direct call, so an override of that selector is honoured.
void VXFancyPasswordField::toggleButtonAction() { objc::send(objc::Value(self()), "toggleShowingBullets"); }

void VXFancyPasswordField::copyButtonAction() {
  NS_MAIN_THREAD_ONLY();
  // Copies the text itself, whether or not bullets are showing.
  vx_setStringValue(*ns::Pasteboard::general(), text());
}

void VXFancyPasswordField::dropPopoverController() {
  if (!popoverController_) return;
  // Cleared first, so that its closing, as it goes, is not reported here.
  popoverController_->setDelegate(nullptr);
  popoverController_.reset();
}

void VXFancyPasswordField::passwordGeneratorButtonAction() {
  NS_MAIN_THREAD_ONLY();
  if (!canGenerate()) return;
  // A popover from an earlier click goes first, so the field has at most one controller.
  dropPopoverController();
  if (!generatorButton_) return;
  // The local reference keeps the controller alive through show() and the catch block, even after
  // popoverController_ has been reset.
  const auto controller = Controller::make(localizer_);
  const auto field = me();
  controller->setDelegate(field);
  popoverController_ = controller;
  const auto delegate = generatorDelegate();
  // Leaves before the button state or the bullets are touched, so a missing delegate or missing
  // settings need no undoing.
  if (!delegate) return;
  const auto settings = delegate->fancyPasswordFieldGeneratorSettings(field);
  if (!settings) return;
  // Remembered before the password is revealed, since closing has to know whether to hide it
  // again.
  wasShowingBulletsBeforePasswordGenerator_ = isShowingBullets();
  if (wasShowingBulletsBeforePasswordGenerator_) setIsShowingBullets(false);
  const auto button = generatorButton_;
  button->setState(ns::ControlState::on);
  try {
    controller->show(button, settings);
  } catch (...) {
    // Nothing was shown (a button in no window): the password goes back under bullets.
    passwordGeneratorSettingsPopoverControllerDidClose(controller.get());
    throw;
  }
}

void VXFancyPasswordField::passwordGeneratorSettingsPopoverControllerSettingsDidChange(
    VXPasswordGeneratorSettingsPopoverController*, const objc::Ref<VXPasswordGeneratorSettings>& settings) {
  NS_MAIN_THREAD_ONLY();
  // Checked again for each change, because the field can be disabled or made read-only while the
  // popover is open.
  if (!canGenerate()) return;
  const auto field = me();
  const auto delegate = generatorDelegate();
  if (!delegate) return;
  // Without a generator the text stays as it is, but the delegate is still told of the change
  // below.
  if (const auto generator = delegate->fancyPasswordFieldGeneratorWithSettings(field, settings)) {
    // Asked through the runtime, so that a generator answering nil leaves the text.
    const auto password = objc::send(objc::to(generator), "generate");
    if (const auto* text = password.string()) setStringValue(*text);
  }
  // The delegate is fetched anew, as it may have been replaced or cleared while the password was
  // being generated and set.
  if (const auto again = generatorDelegate()) again->fancyPasswordFieldGeneratorSettingsDidChange(field, settings);
}

void VXFancyPasswordField::passwordGeneratorSettingsPopoverControllerDidClose(VXPasswordGeneratorSettingsPopoverController*) {
  NS_MAIN_THREAD_ONLY();
  if (generatorButton_) {
    generatorButton_->setState(ns::ControlState::off);
    // Bullets return only if they were showing before the popover opened. A password that was
    // already visible stays visible, and one the user has hidden meanwhile needs no switch.
    if (wasShowingBulletsBeforePasswordGenerator_ && !isShowingBullets()) setIsShowingBullets(true);
  }
  // Comes last because it can release the very controller that is reporting its closing.
  dropPopoverController();
}
