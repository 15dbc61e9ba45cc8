/*
 * Asks for a password in a modal window and returns what the user entered and chose. Loading the
 * window fills the outlets once from the localizer and the configuration. showModal then repeats
 * runModal: a button action stores the clicked button and wakes the loop, and after OK the
 * delegate judges the text. loop_ keeps the window presented across failed attempts until
 * closeWindow drops it. initWithLocalizer has to come first, because the later steps use the
 * localizer and the configuration without checking them.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowController.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/MenuItem.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXPasswordAuthenticationWindowController;

// Index in the pop-up, where the separator counts too: 0 don't add, 1 separator, 2 add, 3 add with
// Touch ID.
constexpr std::int64_t keychainItemAddWithTouchID = 3;

// The prompt: header image, title and subtitle; the password; the keychain pop-up (don't add, a
// separator, add, add with Touch ID); the Touch ID hint with its image; Cancel and OK.
objc::Ref<ns::Window> buildPasswordAuthenticationWindow(const objc::Id& owner) {
  auto window = ns::Window::make({0, 0, 460, 250}, ns::Window::titled);
  const auto& content = window->contentView();
  const objc::Value o(owner);
  // Adds a view to the window and hands it to the owner through the named outlet setter. The
  // controller holds outlets weakly, so it is the window's content view that keeps them alive.
  const auto place = [&](const objc::Ref<ns::View>& view, ns::Rect frame, const char* setter) {
    view->setFrame(frame);
    content->addSubview(view);
    objc::send(o, setter, objc::Value(view));
  };
  place(ns::ImageView::make(), {20, 182, 48, 48}, "setImageViewHeader:");
  place(ns::TextField::makeLabel(""), {80, 206, 360, 22}, "setTextFieldTitle:");
  place(ns::TextField::makeLabel(""), {80, 184, 360, 18}, "setTextFieldSubtitle:");
  place(VXFancyPasswordField::make(), {20, 140, 420, 22}, "setTextFieldPassword:");
  auto popup = ns::PopUpButton::make();
  popup->addItemsWithTitles({"Don't add"});
  // Takes up index 1; without it the indexes 2 and 3 used for titles and for the result would
  // point at the wrong entries.
  popup->menu()->addItem(ns::MenuItem::separatorItem());
  popup->addItemsWithTitles({"Add", "Add with Touch ID"});
  place(popup, {20, 100, 420, 26}, "setPopupButtonKeychain:");
  place(ns::ImageView::make(), {20, 64, 24, 24}, "setImageViewTouchIDInfo:");
  place(VXHyperlinkTextField::make(), {52, 66, 388, 18}, "setTextFieldTouchIDInfo:");
  // Both buttons send their action to the owner by selector, so these names must match the entries
  // in controllerMethods.
  place(ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:"), {254, 14, 90, 28}, "setButtonCancel:");
  place(ns::Button::makeWithTitle("OK", owner, "buttonOK_action:"), {350, 14, 90, 28}, "setButtonOK:");
  return window;
}

// Adding the builder as the initialiser of a constant means that no other code has to call for it.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildPasswordAuthenticationWindow);

std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:localAuthentication:configuration:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"localAuthentication", &C::localAuthentication},
      {"configuration", &C::configuration},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
      {"showModal", &C::showModal},
      {"buttonOK_action:", [](C& c, const objc::Value&) { c.buttonOKAction(); }},
      {"buttonCancel_action:", [](C& c, const objc::Value&) { c.buttonCancelAction(); }},
  };
// Appends a getter and a setter for each outlet in the header's list; buttonOK becomes "buttonOK"
// and "setButtonOK:". The builder above sends these setter names, so a renamed outlet must change
// there as well.
#define VX_OUTLET_METHODS(Type, name, Name) \
  methods.push_back({#name, &C::name});      \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_PASSWORD_AUTHENTICATION_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return methods;
}

// For outlets the prompt cannot do without: a missing one ends in a fatal error that names it. The
// other outlets are tested with a plain if and skipped when absent.
template <class T>
objc::Ref<T> required(const objc::Ref<T>& outlet, const char* name) {
  if (!outlet) ns::fatal(fmt::format("VXPasswordAuthenticationWindowController: the outlet {} is not connected", name));
  return outlet;
}

// An index outside the pop-up is ignored, so an interface file with fewer entries does no harm
// here.
void setItemTitle(ns::PopUpButton& popup, std::int64_t index, const std::string& title) {
  const auto items = popup.itemArray();
  if (index >= 0 && static_cast<std::size_t>(index) < items.size()) items[static_cast<std::size_t>(index)]->setTitle(title);
}

}  // namespace

VX_CLASS(VXPasswordAuthenticationWindowController, .superclass = "NSWindowController",
         .instanceMethods = controllerMethods());

// The interface name is stored first, as windowNibName answers with it when the window is loaded.
// If a required argument is missing, the exception leaves from here and no controller is returned.
objc::Ref<C> C::make(const objc::Ref<VXLocalizer>& localizer, const objc::Id& localAuthentication,
                     const objc::Ref<Configuration>& configuration, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(localizer, localAuthentication, configuration);
  return controller;
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Id& localAuthentication,
                          const objc::Ref<Configuration>& configuration) {
  (void)builderAdded;
  if (!localizer || !localAuthentication || !configuration)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPasswordAuthenticationWindowController initWithLocalizer:localAuthentication:configuration:]: "
                        "the localizer, local authentication and configuration are required");
  localizer_ = localizer;
  localAuthentication_ = localAuthentication;
  configuration_ = configuration;
  // Only the initial wish: 10.15 gives true, 11.0.0 gives false. actuallyShowWindow replaces it
  // with the form really used.
  presentAsSheet_ = ns::ProcessInfo::processInfo().operatingSystemVersion() < ns::OperatingSystemVersion{11, 0, 0};
}

// Asks by message and not by type, so any object that answers the selector will do.
bool C::biometricsAvailable() const {
  return objc::send<objc::Value>(objc::Value(localAuthentication_), "isBiometricAuthenticationAvailable").boolValue();
}

void C::windowDidLoad() {
  ns::WindowController::windowDidLoad();
  // Running the setup again would put the initial password back into the field.
  if (didLoad_) return;
  didLoad_ = true;
  loadLanguage();
  configureUI();
}

void C::loadLanguage() {
  const auto& l = *localizer_;
  window()->setTitle(configuration_->windowTitle());
  if (const auto field = textFieldTitle()) field->setStringValue(configuration_->title());
  if (const auto field = textFieldSubtitle()) field->setStringValue(configuration_->subtitle());
  if (const auto field = textFieldPassword()) field->setPlaceholderString(l.localize("Password"));
  const auto popup = required(popupButtonKeychain(), "popupButtonKeychain");
  // Titles go to 0 and 2 because index 1 is the separator.
  setItemTitle(*popup, 0, l.localize("Don't add Password to Keychain"));
  setItemTitle(*popup, 2, l.localize("Add Password to Keychain"));
  const auto hint = required(textFieldTouchIDInfo(), "textFieldTouchIDInfo");
  if (biometricsAvailable()) {
    setItemTitle(*popup, keychainItemAddWithTouchID, l.localize("Add Password to Keychain and protect with Touch ID"));
    hint->setStringValueLinkURL(l.localize("[[[Learn more]]] about Touch ID."), configuration_->touchIDKBURL());
  } else if (popup->numberOfItems() > keychainItemAddWithTouchID) {
    // Without biometrics the entry goes away, so the user cannot pick mode 3. The count check
    // covers a pop-up that never had a fourth entry.
    popup->removeItemAtIndex(keychainItemAddWithTouchID);
  }
  required(buttonCancel(), "buttonCancel")->setTitle(l.localize("Cancel"));
  required(buttonOK(), "buttonOK")->setTitle(l.localize("OK"));
}

void C::configureUI() {
  window()->setPreventsApplicationTerminationWhenModal(configuration_->preventsApplicationTerminationWhenModal());
  const auto password = textFieldPassword();
  if (password) password->setHasToggleButton(true);
  const bool biometrics = biometricsAvailable();
  if (const auto image = imageViewHeader()) image->setImage(configuration_->headerImage());
  const auto touchIDImage = required(imageViewTouchIDInfo(), "imageViewTouchIDInfo");
  if (biometrics) touchIDImage->setImage(configuration_->touchIDImage());
  required(popupButtonKeychain(), "popupButtonKeychain")->setEnabled(configuration_->showAddToKeychain());
  // The hint needs both conditions. When storing is not offered, the pop-up stays visible but
  // disabled, while the hint and its image disappear.
  const bool hintShown = configuration_->showAddToKeychain() && biometrics;
  touchIDImage->setHidden(!hintShown);
  required(textFieldTouchIDInfo(), "textFieldTouchIDInfo")->setHidden(!hintShown);
  if (password && configuration_->initialPassword() && !configuration_->initialPassword()->empty())
    password->setStringValue(*configuration_->initialPassword());
}

void C::actuallyShowWindow(const objc::Ref<ns::Window>& window) {
  // After a failed attempt the window is still presented, so the next round keeps it and does not
  // repeat the initial shake.
  if (loop_) return;
  loop_ = VXModalLoop::presentAsSheetOrChild(window, presentAsSheet_);
  presentAsSheet_ = loop_->isSheet();
  if (configuration_->shakeInitially()) vx_shake(*window);
}

std::optional<C::Button> C::runModal() {
  // Must happen before the loop runs: the OK left from a failed attempt would satisfy the
  // condition at once.
  clickedButton_.reset();
  const auto window = this->window();
  // With no window to show, the prompt counts as cancelled.
  if (!window) return Button::cancel;
  actuallyShowWindow(window);
  loop_->run([this] { return clickedButton_.has_value(); });
  // Each attempt is a session of its own, ended before the password is judged.
  loop_->endSession();
  // May be empty if the loop ended without a button; showModal treats that like Cancel.
  return clickedButton_;
}

objc::Ref<C::Result> C::showModal() {
  NS_MAIN_THREAD_ONLY();
  // Keeps the controller alive while the loop handles events that could release the last outside
  // reference.
  const auto keep = self();
  objc::Ref<Result> result;
  try {
    for (;;) {
      const auto clicked = runModal();
      if (clicked != Button::ok) {
        result = canceledResult();
        break;
      }
      if (isPasswordCorrect(enteredPassword())) {
        // Built before the clean-up below, since it reads the password from the field.
        result = correctResult();
        break;
      }
      handleBadPasswordAttempt();
    }
  } catch (...) {
    // An exception, for instance from the delegate, must not leave the window open or the password
    // in its field.
    closeWindow();
    forgetPassword();
    throw;
  }
  closeWindow();
  forgetPassword();
  return result;
}

bool C::isPasswordCorrect(const std::string& password) {
  // Fail closed: only a delegate's YES opens the prompt.
  const auto judge = delegate();
  return judge && judge->passwordAuthenticationWindowControllerIsPasswordCorrect(
                      std::static_pointer_cast<C>(self()), password);
}

void C::handleBadPasswordAttempt() {
  // Nothing here sets the count back, so a second showModal on the same controller carries on from
  // the earlier failures.
  ++attempts_;
  checkMaxAttemptsAndDelayIfRequired();
  if (const auto window = this->window()) vx_shake(*window);
}

void C::checkMaxAttemptsAndDelayIfRequired() {
  const auto attempts = static_cast<std::int64_t>(attempts_);
  // Failures 1 to 3 return here; 4 to 6 hold OK back for 1.5 seconds, and from the seventh on it
  // is 3 seconds.
  if (attempts <= maxAttemptsBeforeDelay1 && attempts <= maxAttemptsBeforeDelay2) return;
  const auto ok = required(buttonOK(), "buttonOK");
  ok->setEnabled(false);
  const double delay = attempts > maxAttemptsBeforeDelay2 ? delayAfterMaxAttempts2 : delayAfterMaxAttempts1;
  const auto generation = ++holdBackGeneration_;
  // OK is enabled later by a callback, so the loop can run again meanwhile and Cancel stays
  // usable. The weak reference lets the controller go away before the delay is over.
  ns::Clock::shared().schedule(delay, [weak = objc::Weak<objc::Object>(self()), generation] {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    // If failure 5 raised the generation to 2, the callback of failure 4 still carries 1 and does
    // nothing, so OK waits out the newer delay.
    if (!self || generation != self->holdBackGeneration_) return;
    if (const auto button = self->buttonOK()) button->setEnabled(true);
  });
}

void C::handleButtonClicked(Button button) {
  // Stored before the wake-up, because the woken loop checks this value to decide whether to end.
  clickedButton_ = button;
  VXModalLoop::wake();
}

void C::buttonOKAction() {
  NS_MAIN_THREAD_ONLY();
  handleButtonClicked(Button::ok);
}

void C::buttonCancelAction() {
  NS_MAIN_THREAD_ONLY();
  handleButtonClicked(Button::cancel);
}

void C::closeWindow() {
  // There is no loop if the window was never presented. Dropping it afterwards lets a later
  // showModal present the window anew.
  if (!loop_) return;
  loop_->dismiss();
  loop_.reset();
}

std::string C::enteredPassword() const {
  const auto field = textFieldPassword();
  // A missing field gives an empty password, which is still put to the delegate.
  return field ? field->stringValue() : std::string();
}

// Returns the index of the chosen entry, or 0 for not adding when storing is not offered or there
// is no pop-up.
std::int64_t C::keychainMode() const {
  if (!configuration_->showAddToKeychain()) return 0;
  const auto popup = popupButtonKeychain();
  return popup ? popup->indexOfSelectedItem() : 0;
}

objc::Ref<C::Result> C::canceledResult() const {
  return std::make_shared<Result>(true, "", false, false, false, configuration_->showAddToKeychain());
}

objc::Ref<C::Result> C::correctResult() const {
  const auto mode = keychainMode();
  // Mode 2 sets only the add flag; mode 3 sets both it and the Touch ID flag.
  return std::make_shared<Result>(false, enteredPassword(), true, mode == 2 || mode == keychainItemAddWithTouchID,
                                  mode == keychainItemAddWithTouchID, configuration_->showAddToKeychain());
}

void C::forgetPassword() {
  // Outlets are connected when the window loads, so before that there is no field to empty. The
  // initial password is not filled in again afterwards, as windowDidLoad does its setup only once.
  if (!isWindowLoaded()) return;
  if (const auto field = textFieldPassword()) field->setStringValue("");
}
