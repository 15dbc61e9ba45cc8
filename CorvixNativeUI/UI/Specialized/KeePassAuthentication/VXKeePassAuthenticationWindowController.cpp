/*
 * Shows a sheet that collects a KeePass master password, a key file and a keychain choice, and
 * reports whether OK ended it. Values set before the window loads wait in the controller's
 * members; windowDidLoad pushes them into the controls, and from then on the getters for the
 * entries read the controls. A run clears modalResponse_, steps loop_ until a button action stores
 * a response through respond, and leaves the sheet up so that the next run reuses the session.
 * closeWindow ends that session, and running_ decides whether it or runAsModalSheet lets go of the
 * loop. The controls are built in code and reach the controller as setter messages that fill weak
 * outlets.
 */
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationWindowController.h"

#include <filesystem>

#include <fmt/format.h>

#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanel.h"
#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/MenuItem.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXKeePassAuthenticationWindowController;

// An index into the keychain pop-up, with the separator counted: 0 is not adding, 1 the separator,
// 2 adding, 3 adding with Touch ID. The order in which the builder adds the items must agree with
// it.
constexpr std::int64_t keychainItemAddWithTouchID = 3;
constexpr std::int64_t okResponse = 1;
constexpr std::int64_t cancelResponse = 0;

// Only spaces and tabs count as blank. An empty string is blank too, since the search then finds
// nothing and gives npos.
bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// A box that is not connected counts as off; any state other than off, such as mixed, counts as
// on.
bool isOn(const objc::Ref<ns::Button>& box) { return box && box->state() != ns::ControlState::off; }

// The sheet: header image, title and document; the master password with its check box; the key
// file with its check box and browse button; the keychain pop-up and the Touch ID hint; Cancel and OK.
objc::Ref<ns::Window> buildKeePassAuthenticationWindow(const objc::Id& owner) {
  auto window = ns::Window::make({0, 0, 480, 300}, ns::Window::titled);
  const auto& content = window->contentView();
  const objc::Value o(owner);
  // The outlets are weak, so the content view must own the control before the setter message hands
  // it over; most controls here are temporaries that nothing else keeps. The setter name has to
  // match one generated from VX_KEEPASS_AUTHENTICATION_OUTLETS.
  const auto place = [&](const objc::Ref<ns::View>& view, ns::Rect frame, const char* setter) {
    view->setFrame(frame);
    content->addSubview(view);
    objc::send(o, setter, objc::Value(view));
  };
  // The title stays empty here because loadLanguage fills it in. The action name must be one
  // listed in controllerMethods.
  const auto checkBox = [&](const char* action) {
    auto box = ns::Button::makeWithTitle("", owner, action);
    box->setButtonType(ns::ButtonType::switchButton);
    return box;
  };
  place(ns::ImageView::make(), {20, 232, 48, 48}, "setImageViewHeader:");
  place(ns::TextField::makeLabel(""), {80, 256, 380, 22}, "setTextFieldHeader:");
  place(ns::TextField::makeLabel(""), {80, 234, 380, 18}, "setTextFieldHeaderSubTitle:");
  place(checkBox("checkBoxMasterPassword_action:"), {20, 196, 140, 18}, "setCheckBoxMasterPassword:");
  place(VXFancyPasswordField::make(), {170, 194, 290, 22}, "setTextFieldMasterPassword:");
  place(checkBox("checkBoxKeyFile_action:"), {20, 160, 140, 18}, "setCheckBoxKeyFile:");
  place(ns::TextField::make(), {170, 158, 260, 22}, "setTextFieldKeyFile:");
  auto browse = ns::Button::makeWithTitle("", owner, "buttonKeyFileBrowse_action:");
  place(browse, {436, 158, 24, 22}, "setButtonKeyFileBrowse:");
  auto popup = ns::PopUpButton::make();
  // These titles hold the places only: loadLanguage replaces them by index, so the order matters
  // and the wording does not.
  popup->addItemsWithTitles({"Don't add"});
  // The separator takes index 1, which is why the two adding choices are 2 and 3.
  popup->menu()->addItem(ns::MenuItem::separatorItem());
  popup->addItemsWithTitles({"Add", "Add with Touch ID"});
  place(popup, {20, 116, 440, 26}, "setPopupButtonKeychain:");
  place(ns::ImageView::make(), {20, 80, 24, 24}, "setImageViewTouchIDInfo:");
  place(VXHyperlinkTextField::make(), {52, 82, 408, 18}, "setTextFieldTouchIDInfo:");
  place(ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:"), {274, 14, 90, 28}, "setButtonCancel:");
  place(ns::Button::makeWithTitle("OK", owner, "buttonOK_action:"), {370, 14, 90, 28}, "setButtonOK:");
  return window;
}

// Runs during static initialization and files the builder under the name that windowNibName
// returns by default, so that it is there before a controller loads its window.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildKeePassAuthenticationWindow);

// Maps selectors to the C++ methods. The string setters take an optional, so a nil string arrives
// as an empty one, and the action entries drop the sender, which the C++ methods do not need.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:localAuthentication:fileManager:resources:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"localAuthentication", &C::localAuthentication},
      {"fileManager", &C::fileManager},
      {"resources", &C::resources},
      {"filePath", &C::filePath},
      {"setFilePath:", [](C& c, const std::optional<std::string>& path) { c.setFilePath(path.value_or("")); }},
      {"masterPasswordEnabled", &C::masterPasswordEnabled},
      {"setMasterPasswordEnabled:", &C::setMasterPasswordEnabled},
      {"keyFileEnabled", &C::keyFileEnabled},
      {"setKeyFileEnabled:", &C::setKeyFileEnabled},
      {"masterPassword", &C::masterPassword},
      {"setMasterPassword:", [](C& c, const std::optional<std::string>& text) { c.setMasterPassword(text.value_or("")); }},
      {"keyFile", &C::keyFile},
      {"setKeyFile:", [](C& c, const std::optional<std::string>& text) { c.setKeyFile(text.value_or("")); }},
      {"authenticationInfo", &C::authenticationInfo},
      {"setAuthenticationInfo:", &C::setAuthenticationInfo},
      {"addToKeychain", &C::addToKeychain},
      {"keychainRetrievalRequiresTouchID", &C::keychainRetrievalRequiresTouchID},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
      {"runAsModalSheet", &C::runAsModalSheet},
      {"shakeWindow", &C::shakeWindow},
      {"closeWindow", &C::closeWindow},
      {"checkBoxMasterPassword_action:", [](C& c, const objc::Value&) { c.checkBoxMasterPasswordAction(); }},
      {"checkBoxKeyFile_action:", [](C& c, const objc::Value&) { c.checkBoxKeyFileAction(); }},
      {"buttonKeyFileBrowse_action:", [](C& c, const objc::Value&) { c.buttonKeyFileBrowseAction(); }},
      {"buttonCancel_action:", [](C& c, const objc::Value&) { c.buttonCancelAction(); }},
      {"buttonOK_action:", [](C& c, const objc::Value&) { c.buttonOKAction(); }},
  };
// Each outlet gives two entries: textFieldKeyFile, for example, yields the selectors
// textFieldKeyFile and setTextFieldKeyFile:, the second being the one the window builder sends.
#define VX_OUTLET_METHODS(Type, name, Name) \
  methods.push_back({#name, &C::name});      \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_KEEPASS_AUTHENTICATION_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return methods;
}

// For outlets the sheet cannot do without. Another interface file may leave the others out, and
// the code then skips them with a null check, but a missing one here ends in ns::fatal with its
// name.
template <class T>
objc::Ref<T> required(const objc::Ref<T>& outlet, const char* name) {
  if (!outlet) ns::fatal(fmt::format("VXKeePassAuthenticationWindowController: the outlet {} is not connected", name));
  return outlet;
}

// An index outside the list is ignored: with four items, 3 is renamed and 4 does nothing. The sign
// is tested before the cast to an unsigned type.
void setItemTitle(ns::PopUpButton& popup, std::int64_t index, const std::string& title) {
  const auto items = popup.itemArray();
  if (index >= 0 && static_cast<std::size_t>(index) < items.size()) items[static_cast<std::size_t>(index)]->setTitle(title);
}

}  // namespace

VX_CLASS(VXKeePassAuthenticationWindowController, .superclass = "NSWindowController", .instanceMethods = controllerMethods());

// The interface name is stored first, then the arguments are checked. If the check throws, the
// half-made controller is released and the caller gets none.
objc::Ref<C> C::make(const objc::Ref<VXLocalizer>& localizer, const objc::Id& localAuthentication,
                     const objc::Ref<VXFileManager>& fileManager, const objc::Ref<Resources>& resources,
                     std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(localizer, localAuthentication, fileManager, resources);
  return controller;
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Id& localAuthentication,
                          const objc::Ref<VXFileManager>& fileManager, const objc::Ref<Resources>& resources) {
  (void)builderAdded;
  // All four are checked before the first is stored, so a refused call leaves the controller's
  // members empty.
  if (!localizer || !localAuthentication || !fileManager || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXKeePassAuthenticationWindowController initWithLocalizer:localAuthentication:fileManager:"
                        "resources:]: the localizer, local authentication, file manager and resources are required");
  localizer_ = localizer;
  localAuthentication_ = localAuthentication;
  fileManager_ = fileManager;
  resources_ = resources;
}

bool C::biometricsAvailable() const {
  // The object is known only by the message it answers, so the question goes through a dynamic
  // send and not through a C++ type.
  return objc::send<objc::Value>(objc::Value(localAuthentication_), "isBiometricAuthenticationAvailable").boolValue();
}

// The path is kept even when there is no subtitle yet; configureUI calls this again with the
// stored path once the window has loaded.
void C::setFilePath(const std::string& path) {
  NS_MAIN_THREAD_ONLY();
  filePath_ = path;
  const auto subtitle = textFieldHeaderSubTitle();
  if (!subtitle) return;
  // Falls back to the last path component when the file manager has no display name: "/a/db.kdbx"
  // then shows as "db.kdbx".
  const auto name = fileManager_->systemFileManager()->displayName(path).value_or(
      std::filesystem::path(path).filename().string());
  subtitle->setStringValue(localizer_->localizeDotNETFormatString("Document: \"{0}\"", name));
}

// Once the check box is connected, it alone decides. A click by the user does not update
// masterPasswordEnabled_, so that member must not be read in its place.
bool C::masterPasswordEnabled() const {
  const auto box = checkBoxMasterPassword();
  return box ? isOn(box) : masterPasswordEnabled_;
}

void C::setMasterPasswordEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  masterPasswordEnabled_ = enabled;
  if (const auto box = checkBoxMasterPassword()) {
    box->setState(enabled ? ns::ControlState::on : ns::ControlState::off);
    // Setting the state in code sends no action, so it is called by hand; without it the password
    // field would keep its old enabled state.
    checkBoxMasterPasswordAction();
  }
}

bool C::keyFileEnabled() const {
  const auto box = checkBoxKeyFile();
  return box ? isOn(box) : keyFileEnabled_;
}

void C::setKeyFileEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  keyFileEnabled_ = enabled;
  if (const auto box = checkBoxKeyFile()) {
    box->setState(enabled ? ns::ControlState::on : ns::ControlState::off);
    // Called by hand for the same reason as with the master password; here it brings both the path
    // field and the browse button into step.
    checkBoxKeyFileAction();
  }
}

// The text is returned even when the check box is off, so callers must look at
// masterPasswordEnabled as well.
std::string C::masterPassword() const {
  const auto field = textFieldMasterPassword();
  return field ? field->stringValue() : masterPassword_;
}

void C::setMasterPassword(const std::string& password) {
  NS_MAIN_THREAD_ONLY();
  masterPassword_ = password;
  // A blank value reaches the member but not the field. With "typed" in a loaded field, setting "
  // " leaves masterPassword() at "typed", so this cannot be used to clear the field.
  if (const auto field = textFieldMasterPassword(); field && !isBlank(password)) field->setStringValue(password);
}

std::string C::keyFile() const {
  const auto field = textFieldKeyFile();
  return field ? field->stringValue() : keyFile_;
}

void C::setKeyFile(const std::string& path) {
  NS_MAIN_THREAD_ONLY();
  keyFile_ = path;
  // Follows the rule of setMasterPassword: a blank path leaves the text of a loaded field as it
  // is.
  if (const auto field = textFieldKeyFile(); field && !isBlank(path)) field->setStringValue(path);
}

objc::Ref<VXKeePassAuthenticationInfo> C::authenticationInfo() const {
  // Goes through the getters, so it gives the stored values before loading and the controls'
  // values afterwards. The text of a part that is switched off is still included.
  return VXKeePassAuthenticationInfo::make(masterPasswordEnabled(), keyFileEnabled(), masterPassword(), keyFile());
}

void C::setAuthenticationInfo(const objc::Ref<VXKeePassAuthenticationInfo>& info) {
  if (!info) return;
  setMasterPasswordEnabled(info->masterPasswordEnabled());
  // On a loaded window each enabling setter moves the focus, so with both parts enabled the key
  // file field ends up with it.
  setKeyFileEnabled(info->keyFileEnabled());
  setMasterPassword(info->masterPassword());
  setKeyFile(info->keyFile());
}

// Without a pop-up the answer is 0, the choice not to add. AppKit gives -1 when nothing is
// selected, which the two callers also treat as not adding.
std::int64_t C::keychainMode() const {
  const auto popup = popupButtonKeychain();
  return popup ? popup->indexOfSelectedItem() : 0;
}

bool C::addToKeychain() const {
  const auto mode = keychainMode();
  return mode == 2 || mode == keychainItemAddWithTouchID;
}

// Implies addToKeychain, which accepts index 3 as well as 2. Without biometrics loadLanguage
// removes item 3, so this then stays false.
bool C::keychainRetrievalRequiresTouchID() const { return keychainMode() == keychainItemAddWithTouchID; }

void C::windowDidLoad() {
  ns::WindowController::windowDidLoad();
  // A second pass would write the members over what the user has typed since the first one, so the
  // set-up runs once.
  if (didLoad_) return;
  didLoad_ = true;
  loadLanguage();
  configureUI();
}

void C::loadLanguage() {
  const auto& l = *localizer_;
  window()->setTitle(l.localize("Enter Master Key"));
  if (const auto field = textFieldHeader()) field->setStringValue(l.localize("Enter Master Key"));
  // The colon is added after the lookup, so the translation key stays the same as the
  // placeholder's.
  if (const auto box = checkBoxMasterPassword()) box->setTitle(l.localize("Master Password") + ":");
  required(textFieldMasterPassword(), "textFieldMasterPassword")->setPlaceholderString(l.localize("Master Password"));
  if (const auto box = checkBoxKeyFile()) box->setTitle(l.localize("Key File") + ":");
  if (const auto field = textFieldKeyFile()) field->setPlaceholderString(l.localize("Key File"));
  if (const auto button = buttonCancel()) button->setTitle(l.localize("Cancel"));
  if (const auto button = buttonOK()) button->setTitle(l.localize("OK"));
  // Asked once, so that the image, the hint and the pop-up all follow the same answer.
  const bool biometrics = biometricsAvailable();
  const auto touchIDImage = imageViewTouchIDInfo();
  const auto hint = textFieldTouchIDInfo();
  if (biometrics && touchIDImage) touchIDImage->setImage(resources_->touchIDImage());
  const auto popup = required(popupButtonKeychain(), "popupButtonKeychain");
  popup->setEnabled(true);
  if (touchIDImage) touchIDImage->setHidden(!biometrics);
  if (hint) hint->setHidden(!biometrics);
  // Indexes 0 and 2 are titled; 1 is the separator and is left alone.
  setItemTitle(*popup, 0, l.localize("Don't add to Keychain"));
  setItemTitle(*popup, 2, l.localize("Add to Keychain"));
  if (biometrics) {
    setItemTitle(*popup, keychainItemAddWithTouchID, l.localize("Add to Keychain and protect with Touch ID"));
    if (hint) hint->setStringValueLinkURL(l.localize("[[[Learn more]]] about Touch ID."), resources_->touchIDKBURL());
  } else if (popup->numberOfItems() > keychainItemAddWithTouchID) {
    // Reached only when more than three items exist, so index 3 is valid: four items become three,
    // and a pop-up that already has three is left unchanged.
    popup->removeItemAtIndex(keychainItemAddWithTouchID);
  }
}

void C::configureUI() {
  required(imageViewHeader(), "imageViewHeader")->setImage(resources_->headerImage());
  required(buttonKeyFileBrowse(), "buttonKeyFileBrowse")->setImage(resources_->keyFileButtonImage());
  required(textFieldMasterPassword(), "textFieldMasterPassword")->setHasToggleButton(true);
  // Each setter gets its own stored value back, now that there is a control to receive it. Passing
  // false matters too, as it disables the fields behind an unticked box. The strings are assigned
  // to themselves, which std::string allows.
  setMasterPasswordEnabled(masterPasswordEnabled_);
  setKeyFileEnabled(keyFileEnabled_);
  setMasterPassword(masterPassword_);
  setKeyFile(keyFile_);
  setFilePath(filePath_);
  // Enabling the key file above moved the focus to its field. With both parts on, this gives it
  // back to the master password.
  if (masterPasswordEnabled()) {
    window()->makeFirstResponder(textFieldMasterPassword());
  } else if (keyFileEnabled()) {
    if (const auto field = textFieldKeyFile()) window()->makeFirstResponder(field);
  }
}

void C::checkBoxMasterPasswordAction() {
  NS_MAIN_THREAD_ONLY();
  const bool on = isOn(checkBoxMasterPassword());
  const auto field = textFieldMasterPassword();
  if (!field) return;
  // The field is enabled before it is given the focus, because a disabled text field does not
  // accept first responder.
  field->setEnabled(on);
  if (on) window()->makeFirstResponder(field);
}

void C::checkBoxKeyFileAction() {
  NS_MAIN_THREAD_ONLY();
  const bool on = isOn(checkBoxKeyFile());
  const auto field = textFieldKeyFile();
  // Unlike the master password action, this one goes on without a field, since the browse button
  // follows the same check box.
  if (field) field->setEnabled(on);
  if (const auto browse = buttonKeyFileBrowse()) browse->setEnabled(on);
  if (on && field) window()->makeFirstResponder(field);
}

void C::buttonKeyFileBrowseAction() {
  NS_MAIN_THREAD_ONLY();
  // Comes before window(), which would otherwise load the window just to put a panel on it.
  if (!isWindowLoaded()) return;
  auto configuration = VXOpenPanel::Configuration::make();
  configuration->setAllowOtherFileTypes(true);
  const auto panel = VXOpenPanel::make(configuration);
  // The panel reports back later, perhaps after the controller has gone, so the handler holds it
  // weakly and does nothing if it can no longer be locked.
  panel->beginSheetModalForWindow(window(), [weak = objc::Weak<objc::Object>(self())](const objc::Ref<VXFilePanelResult>& result) {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    // The list is tested for being empty before front() is called, which is undefined on an empty
    // vector. A cancelled panel or an empty path leaves the field's text alone.
    if (!self || !result || result->selectedPaths().empty() || result->selectedPaths().front().empty()) return;
    // Only the field is written, which is enough because keyFile() reads it whenever it is
    // connected.
    if (const auto field = self->textFieldKeyFile()) field->setStringValue(result->selectedPaths().front());
  });
}

// The response is stored before the loop is woken, so that the condition in runAsModalSheet
// already holds when it is tested again.
void C::respond(std::int64_t response) {
  modalResponse_ = response;
  VXModalLoop::wake();
}

void C::buttonOKAction() {
  NS_MAIN_THREAD_ONLY();
  respond(okResponse);
}

void C::buttonCancelAction() {
  NS_MAIN_THREAD_ONLY();
  respond(cancelResponse);
}

bool C::runAsModalSheet() {
  NS_MAIN_THREAD_ONLY();
  // Handlers that run inside the loop may drop the last outside reference; this one keeps the
  // controller alive until the method returns.
  const auto keep = self();
  const auto window = this->window();
  if (!window) return false;
  // A response left from the run before, or from a click between runs, would otherwise end this
  // run at once.
  modalResponse_.reset();
  // Empty on the first run and after a close. A run that follows a rejected key finds the loop
  // still there and does not present the sheet again.
  if (!loop_) {
    loop_ = VXModalLoop::present(window);
    loop_->beginSession();
  }
  // Tells closeWindow that loop_ is in use on the stack and must not be destroyed yet.
  running_ = true;
  // A session closed meanwhile ends the run: the loop answers at once once it is gone.
  loop_->run([this] { return modalResponse_.has_value(); });
  running_ = false;
  // Releases a loop that was dismissed during the run, so that the next run presents the sheet
  // anew.
  if (loop_->isDismissed()) loop_.reset();
  // An empty optional does not equal 1, so a run ended by a close and not by a button answers
  // false.
  return modalResponse_ == okResponse;
}

void C::shakeWindow() {
  NS_MAIN_THREAD_ONLY();
  // A window that has not loaded is not loaded for this, and a missing one is not dereferenced.
  if (isWindowLoaded()) vx_shake(*window());
}

void C::closeWindow() {
  vx_executeSynchronouslyOnMainThread([weak = objc::Weak<objc::Object>(self())] {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    // With no session there is nothing to close, so a second call does nothing.
    if (!self || !self->loop_) return;
    // Dismissing makes a run in progress return. The loop object is destroyed here only when no
    // run is using it; otherwise runAsModalSheet does that after the run.
    self->loop_->dismiss();
    // A run in progress still steps this loop; it lets it go when it returns.
    if (!self->running_) self->loop_.reset();
  });
}
