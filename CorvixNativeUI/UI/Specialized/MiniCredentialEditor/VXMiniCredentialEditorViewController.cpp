/*
 * Builds a small credential form in code, exposes it to the Objective-C runtime as a view
 * controller, and shows it in a popover. The builder creates the controls and hands them to the
 * controller through its outlet setters; viewDidLoad then localizes them and fills in the values
 * stored so far. From then on the property getters and setters work on the controls themselves.
 * The button actions only inform the delegate, and every way of dismissing the popover ends in
 * tearDownPopover. A localizer has to be set before the view loads.
 */
#include "CorvixNativeUI/UI/Specialized/MiniCredentialEditor/VXMiniCredentialEditorViewController.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ButtonAdditions.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/Notification.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXMiniCredentialEditorViewController;

// The editor: icon and name on top, user name and password with their labels, Cancel and OK.
objc::Ref<ns::View> buildMiniCredentialEditorView(const objc::Id& owner) {
  // The right edges line up at 284, which leaves a margin of 16 in the width of 300: the fields
  // span 100 + 184, the OK button 200 + 84. Cancel ends at 110 + 84 = 194, 6 short of OK. A frame
  // changed here has to keep these sums.
  auto view = ns::View::make({0, 0, 300, 150});
  const objc::Value o(owner);
  // The controller holds its outlets weakly, so adding the control to the view is what keeps it
  // alive once this call returns.
  const auto place = [&](const objc::Ref<ns::View>& sub, ns::Rect frame, const char* setter) {
    sub->setFrame(frame);
    view->addSubview(sub);
    // The setter is sent by selector, so each string passed below must match a "set…:" name
    // registered in controllerMethods, including the colon.
    objc::send(o, setter, objc::Value(sub));
  };
  place(ns::ImageView::make(), {16, 110, 24, 24}, "setImageViewHeader:");
  place(ns::TextField::makeLabel(""), {48, 112, 236, 20}, "setTextFieldCredentialName:");
  place(ns::TextField::makeLabel(""), {16, 80, 80, 18}, "setTextFieldUsernameLabel:");
  place(ns::TextField::make(), {100, 78, 184, 22}, "setTextFieldUsername:");
  place(ns::TextField::makeLabel(""), {16, 50, 80, 18}, "setTextFieldPasswordLabel:");
  place(VXFancyPasswordField::make(), {100, 48, 184, 22}, "setTextFieldPassword:");
  place(ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:"), {110, 12, 84, 26}, "setButtonCancel:");
  place(ns::Button::makeWithTitle("OK", owner, "buttonOK_action:"), {200, 12, 84, 26}, "setButtonOK:");
  return view;
}

// Registered during static initialization under the name that nibName returns by default, which
// ties the default interface name to this builder.
const bool builderAdded = ns::InterfaceBuilders::addView(C::interfaceFileName, buildMiniCredentialEditorView);

// Maps selectors to C++ members. The text setters go through lambdas because an Objective-C caller
// may pass nil, which arrives as an empty optional and is stored as an empty string.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXMiniCredentialEditorViewController: initWithNibName:bundle: is not available");
       }},
      {"initWithLocalizer:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"icon", &C::icon},
      {"setIcon:", &C::setIcon},
      {"credentialName", &C::credentialName},
      {"setCredentialName:", [](C& c, const std::optional<std::string>& text) { c.setCredentialName(text.value_or("")); }},
      {"username", &C::username},
      {"setUsername:", [](C& c, const std::optional<std::string>& text) { c.setUsername(text.value_or("")); }},
      {"password", &C::password},
      {"setPassword:", [](C& c, const std::optional<std::string>& text) { c.setPassword(text.value_or("")); }},
      {"hidePasswords", &C::hidePasswords},
      {"setHidePasswords:", &C::setHidePasswords},
      {"showAsPopoverRelativeToRect:ofView:preferredEdge:", &C::showAsPopoverRelativeToRect},
      {"closePopover", &C::closePopover},
      {"buttonCancel_action:", [](C& c, const objc::Value&) { c.buttonCancelAction(); }},
      {"buttonOK_action:", [](C& c, const objc::Value&) { c.buttonOKAction(); }},
      {"cancelOperation:", &C::cancelOperation},
      {"popoverDidClose:", &C::popoverDidClose},
  };
// Each outlet yields a getter and a setter: buttonOK becomes "buttonOK" and "setButtonOK:". An
// outlet added to the list in the header is therefore registered here without further edits.
#define VX_OUTLET_METHODS(Type, name, Name) \
  methods.push_back({#name, &C::name});      \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_MINI_CREDENTIAL_EDITOR_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return methods;
}

// Turns a missing outlet into an immediate fatal error that names it, instead of a null
// dereference later in viewDidLoad.
template <class T>
objc::Ref<T> required(const objc::Ref<T>& outlet, const char* name) {
  if (!outlet) ns::fatal(fmt::format("VXMiniCredentialEditorViewController: the outlet {} is not connected", name));
  return outlet;
}

}  // namespace

OBJC_CLASS(VXMiniCredentialEditorViewController, "VXMiniCredentialEditorViewController",
           .alloc = objc::allocate<VXMiniCredentialEditorViewController>, .superclass = "NSViewController",
           .protocols = {"NSPopoverDelegate"}, .instanceMethods = controllerMethods());

// The interface name is set before the controller is handed out, since nibName reads it when the
// view is loaded.
objc::Ref<C> C::make(const objc::Ref<VXLocalizer>& localizer, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(localizer);
  return controller;
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer) {
  (void)builderAdded;
  // viewDidLoad dereferences the localizer without a check, so nil has to be refused here.
  if (!localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXMiniCredentialEditorViewController initWithLocalizer:]: a localizer is required");
  localizer_ = localizer;
}

C::~VXMiniCredentialEditorViewController() { tearDownPopover(); }

// self() yields a reference to a base type; the cast is valid because the object is known to be of
// this class.
objc::Ref<C> C::selfRef() { return std::static_pointer_cast<C>(self()); }

// The image in the header view wins; the stored icon answers while there is no view or the view
// has no image.
objc::Ref<ns::Image> C::icon() const {
  if (const auto view = imageViewHeader(); view && view->image()) return view->image();
  return icon_;
}

void C::setIcon(const objc::Ref<ns::Image>& icon) {
  // Kept also once the view exists, so that a cleared view reads back what was set.
  icon_ = icon;
  if (const auto view = imageViewHeader()) view->setImage(icon);
}

// The outlet decides where the value lives: without a field the stored string is returned, with
// one the field's current text, including what the user typed. The user name and password
// accessors follow the same pattern.
std::string C::credentialName() const {
  const auto field = textFieldCredentialName();
  return field ? field->stringValue() : credentialName_;
}

void C::setCredentialName(const std::string& name) {
  if (const auto field = textFieldCredentialName())
    field->setStringValue(name);
  else
    credentialName_ = name;
}

std::string C::username() const {
  const auto field = textFieldUsername();
  return field ? field->stringValue() : username_;
}

void C::setUsername(const std::string& username) {
  if (const auto field = textFieldUsername())
    field->setStringValue(username);
  else
    username_ = username;
}

std::string C::password() const {
  const auto field = textFieldPassword();
  return field ? field->stringValue() : password_;
}

void C::setPassword(const std::string& password) {
  if (const auto field = textFieldPassword())
    field->setStringValue(password);
  else
    password_ = password;
}

// Hiding is the inverse of the toggle button: a field that offers the button reads as false here,
// one without it as true. The setter applies the same inversion.
bool C::hidePasswords() const {
  const auto field = textFieldPassword();
  return field ? !field->hasToggleButton() : hidePasswords_;
}

void C::setHidePasswords(bool hide) {
  if (const auto field = textFieldPassword())
    field->setHasToggleButton(!hide);
  else
    hidePasswords_ = hide;
}

void C::viewDidLoad() {
  ns::ViewController::viewDidLoad();
  // A second run would overwrite text the user has typed with the values stored before loading.
  if (didLoad_) return;
  didLoad_ = true;
  const auto& l = *localizer_;
  // Only these three outlets are mandatory, and they are checked before any control is changed.
  // The others are skipped when absent, so another interface file may leave them out.
  const auto password = required(textFieldPassword(), "textFieldPassword");
  const auto cancel = required(buttonCancel(), "buttonCancel");
  const auto ok = required(buttonOK(), "buttonOK");
  if (const auto label = textFieldUsernameLabel()) label->setStringValue(l.localize("Username") + ":");
  if (const auto field = textFieldUsername()) field->setPlaceholderString(l.localize("Username"));
  if (const auto label = textFieldPasswordLabel()) label->setStringValue(l.localize("Password") + ":");
  password->setPlaceholderString(l.localize("Password"));
  cancel->setTitle(l.localize("Cancel"));
  ok->setTitle(l.localize("OK"));
  // The control size belongs to the cell, and the cast skips a cell of another type.
  if (const auto cell = std::dynamic_pointer_cast<ns::TextFieldCell>(password->cell()))
    cell->setControlSize(ns::ControlSize::small);
  password->setFont(ns::Font::systemFont(ns::Font::smallSystemFontSize));
  password->setHasToggleButton(true);
  password->setShowStrength(true);
  password->setShowStrengthLabel(false);
  vx_setEscapeAsKeyEquivalent(*cancel);
  vx_setReturnAsKeyEquivalent(*ok);
  // Hands the values set before loading over to the controls.
  if (const auto view = imageViewHeader()) view->setImage(icon_);
  if (const auto field = textFieldCredentialName()) field->setStringValue(credentialName_);
  if (const auto field = textFieldUsername()) field->setStringValue(username_);
  password->setStringValue(password_);
  // Has the final say over the toggle button: with the default hidePasswords_ of false it stays
  // on, with true it is removed.
  password->setHasToggleButton(!hidePasswords_);
}

// The arguments are checked before anything changes, so a bad call leaves a popover that is
// already up untouched. The edge is cast straight to ns::RectEdge, hence the range of 0 to 3.
void C::showAsPopoverRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::int64_t edge) {
  NS_MAIN_THREAD_ONLY();
  if (!view || edge < 0 || edge > 3)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXMiniCredentialEditorViewController showAsPopoverRelativeToRect:ofView:preferredEdge:]: a "
                        "view and an edge of 0 to 3 are required");
  // One popover at a time: the one shown before could not be closed by the user.
  tearDownPopover();
  auto popover = ns::Popover::make();
  popover->setContentViewController(selfRef());
  // With this behavior AppKit does not close the popover on outside clicks; closing is left to the
  // application.
  popover->setBehavior(ns::Popover::Behavior::applicationDefined);
  popover->setDelegate(self());
  // Stored before showing, so that popoverDidClose: can already recognize this popover by
  // identity.
  popover_ = popover;
  popover->show(rect, view, static_cast<ns::RectEdge>(edge));
}

void C::tearDownPopover() {
  // Emptying the member first makes a nested or repeated call return at the next line, while the
  // local reference keeps the popover alive until it is closed.
  const auto popover = std::exchange(popover_, nullptr);
  if (!popover) return;
  // Cleared first: the close is this editor's own, not news for popoverDidClose:.
  popover->setDelegate(nullptr);
  // When the call comes from popoverDidClose: the popover may already be down, and then only the
  // reference is dropped.
  if (popover->isShown()) popover->close();
}

void C::closePopover() {
  NS_MAIN_THREAD_ONLY();
  tearDownPopover();
}

// Handles a close that did not start in tearDownPopover, which removes the delegate beforehand.
// The notification is unwrapped step by step, and an argument that is nil, of another type or
// without an object ends up as a null pointer and is ignored.
void C::popoverDidClose(const objc::Value& notification) {
  NS_MAIN_THREAD_ONLY();
  const objc::Id* sender = notification.object();
  const auto closed = sender ? std::dynamic_pointer_cast<ns::Notification>(*sender) : nullptr;
  const objc::Id* object = closed ? closed->object().object() : nullptr;
  // Only the popover held now: a former one closing late must not tear the new one down.
  if (!object || !popover_ || *object != popover_) return;
  tearDownPopover();
}

// The popover stays up after the click, so the delegate can still read the edited values from the
// controller passed to it. Without a live delegate the click does nothing.
void C::buttonOKAction() {
  NS_MAIN_THREAD_ONLY();
  if (const auto d = delegate()) d->miniCredentialEditorViewControllerDidClickOK(selfRef());
}

void C::buttonCancelAction() {
  NS_MAIN_THREAD_ONLY();
  if (const auto d = delegate()) d->miniCredentialEditorViewControllerDidClickCancel(selfRef());
}

// Cancelling from the keyboard takes the same path as the Cancel button, so the delegate sees no
// difference.
void C::cancelOperation(const objc::Value&) { buttonCancelAction(); }
