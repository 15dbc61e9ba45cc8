/*
 * Runs the sheet that asks how references should be handled when objects move between documents.
 * The caller presents it with runAsModalSheet, reports progress through setMoveState and blocks in
 * waitForDecision until a button handler or the end of the run settles the choice, which is
 * written to the shared context; closeWindow dismisses the sheet. The state is stored first, and
 * the controls are then updated from it on the main thread. Continue and Cancel are accepted only
 * while the state is awaitingDecision and nothing has been decided.
 */
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveWindowController.h"

#include <chrono>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"
#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/MenuItem.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXCrossDocumentMoveWindowController;

constexpr const char* collectingKey = "Collecting data, please wait";
constexpr const char* movingKey = "Moving objects, please wait";
constexpr const char* titleKey = "Cross-Document Move";

// The sheet, top to bottom: header image and title, subtitle, description, the action pop-up (its
// prompt, a divider and the two choices), the note with its image, progress and status, Cancel and
// Continue.
objc::Ref<ns::Window> buildCrossDocumentMoveWindow(const objc::Id& owner) {
  // The origin is at the bottom left, so the header at y 332 is near the top. The buttons end at
  // 410 + 90 = 500, in line with the 480-wide views that start at 20.
  auto window = ns::Window::make({0, 0, 520, 400}, ns::Window::titled);
  const auto& content = window->contentView();
  const objc::Value o(owner);
  // Each view is handed to the owner through its setter selector, so a name used here must also be
  // registered in controllerMethods.
  const auto place = [&](const objc::Ref<ns::View>& view, ns::Rect frame, const char* setter) {
    view->setFrame(frame);
    content->addSubview(view);
    objc::send(o, setter, view);
  };
  place(ns::ImageView::make(), {20, 332, 48, 48}, "setImageViewHeader:");
  place(ns::TextField::makeLabel(""), {80, 356, 420, 22}, "setTextFieldTitle:");
  place(ns::TextField::makeLabel(""), {80, 334, 420, 18}, "setTextFieldSubTitle:");
  place(ns::TextField::makeLabel(""), {20, 220, 480, 100}, "setTextFieldDescription:");
  auto popup = ns::PopUpButton::make();
  // The titles are overwritten by index in windowDidLoad, so the order matters: the prompt is 0,
  // the divider 1, and the two choices follow at 2 and 3.
  popup->addItemsWithTitles({"Select", "-", "Verify", "Just move"});
  popup->setTarget(owner);
  popup->setAction("popupButtonAction_action:");
  place(popup, {20, 186, 480, 26}, "setPopupButtonAction:");
  place(ns::ImageView::make(), {20, 120, 32, 32}, "setImageViewNote:");
  place(ns::TextField::makeLabel(""), {60, 110, 440, 60}, "setTextFieldNote:");
  place(ns::ProgressIndicator::make(), {20, 80, 480, 20}, "setProgressIndicatorMain:");
  place(ns::TextField::makeLabel(""), {20, 56, 480, 18}, "setTextFieldStatus:");
  place(ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:"), {316, 14, 90, 28}, "setButtonCancel:");
  place(ns::Button::makeWithTitle("Continue", owner, "buttonContinue_action:"), {410, 14, 90, 28}, "setButtonContinue:");
  return window;
}

// Adds the builder during static initialisation, so that the interface can be found by name when
// the window loads.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildCrossDocumentMoveWindow);

std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:resources:parentWindow:context:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"resources", &C::resources},
      {"parentWindow", &C::parentWindow},
      {"context", &C::context},
      {"setContext:", &C::setContext},
      {"moveState", &C::moveState},
      {"setMoveState:", &C::setMoveState},
      {"runAsModalSheet", &C::runAsModalSheet},
      {"waitForDecision", &C::waitForDecision},
      {"closeWindow", &C::closeWindow},
      {"popupButtonAction_action:", &C::popupButtonAction_action},
      {"buttonCancel_action:", &C::buttonCancel_action},
      {"buttonContinue_action:", &C::buttonContinue_action},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
  };
// Gives each outlet a getter and a setter entry: imageViewHeader yields "imageViewHeader" and
// "setImageViewHeader:", the selector the builder sends.
#define VX_OUTLET_METHODS(name, Name) \
  methods.push_back({#name, &C::name});  \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_OUTLET_METHODS(imageViewHeader, ImageViewHeader)
  VX_OUTLET_METHODS(textFieldTitle, TextFieldTitle)
  VX_OUTLET_METHODS(textFieldSubTitle, TextFieldSubTitle)
  VX_OUTLET_METHODS(textFieldDescription, TextFieldDescription)
  VX_OUTLET_METHODS(popupButtonAction, PopupButtonAction)
  VX_OUTLET_METHODS(imageViewNote, ImageViewNote)
  VX_OUTLET_METHODS(textFieldNote, TextFieldNote)
  VX_OUTLET_METHODS(progressIndicatorMain, ProgressIndicatorMain)
  VX_OUTLET_METHODS(textFieldStatus, TextFieldStatus)
  VX_OUTLET_METHODS(buttonCancel, ButtonCancel)
  VX_OUTLET_METHODS(buttonContinue, ButtonContinue)
#undef VX_OUTLET_METHODS
  return methods;
}

// For outlets the sheet cannot work without. Elsewhere an absent outlet is skipped; here the
// program stops and names the missing one.
template <class T>
objc::Ref<T> required(const objc::Ref<T>& outlet, const char* name) {
  if (!outlet) ns::fatal(fmt::format("VXCrossDocumentMoveWindowController: the outlet {} is not connected", name));
  return outlet;
}

void setItemTitle(ns::PopUpButton& popup, std::size_t index, const std::string& title) {
  const auto items = popup.itemArray();
  if (index < items.size()) items[index]->setTitle(title);
}

}  // namespace

VX_CLASS(VXCrossDocumentMoveWindowController, .superclass = "NSWindowController", .instanceMethods = controllerMethods());

std::optional<C::MoveState> C::moveStateFromRawValue(std::uint64_t rawValue) {
  // The argument is unsigned, so the upper bound alone is enough: 2 is the last state and 3 gives
  // nothing.
  if (rawValue > 2) return std::nullopt;
  return static_cast<MoveState>(rawValue);
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                          const objc::Ref<VXCrossDocumentMoveWindowControllerResources>& resources,
                          const objc::Ref<ns::Window>& parentWindow,
                          const objc::Ref<VXCrossDocumentMoveContext>& context) {
  (void)builderAdded;
  if (!localizer || !resources || !parentWindow || !context)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCrossDocumentMoveWindowController initWithLocalizer:resources:parentWindow:context:]: "
                        "the localizer, resources, parent window and context are required");
  localizer_ = localizer;
  resources_ = resources;
  parentWindow_ = parentWindow;
  context_ = context;
}

objc::Ref<VXCrossDocumentMoveContext> C::context() const {
  // The lock covers only the copy of the reference. Calls on the context happen after it is
  // released, so a slow answer does not hold up setContext.
  const std::lock_guard lock(contextMutex_);
  return context_;
}

void C::setContext(const objc::Ref<VXCrossDocumentMoveContext>& context) {
  if (!context)
    throw ns::Exception("NSInvalidArgumentException", "-[VXCrossDocumentMoveWindowController setContext:]: the context is nil");
  const std::lock_guard lock(contextMutex_);
  context_ = context;
}

std::string C::ellipsized(const std::string& key) const { return localizer_->localize(key) + "\u2026"; }

void C::setMoveState(std::uint64_t state) {
  const auto checked = moveStateFromRawValue(state);
  if (!checked)
    throw ns::Exception("NSInvalidArgumentException",
                        fmt::format("-[VXCrossDocumentMoveWindowController setMoveState:]: {} is not a move state", state));
  // Stored before the hop to the main thread, so that updateControls reads it there. An invalid
  // number has thrown already and leaves the old state in place.
  state_ = static_cast<std::uint32_t>(*checked);
  // The weak reference keeps a waiting update from extending the controller's life; if the
  // controller is gone by then, nothing is done.
  vx_executeSynchronouslyOnMainThread([weak = objc::Weak<objc::Object>(self())] {
    if (const auto self = std::static_pointer_cast<C>(weak.lock())) self->updateControls();
  });
}

void C::windowDidLoad() {
  // A second call must not reset the texts, for by then updateControls may have changed the
  // subtitle.
  if (didLoad_) return;
  didLoad_ = true;
  const auto& l = *localizer_;
  window()->setTitle(l.localize(titleKey));
  if (const auto image = imageViewHeader()) image->setImage(resources_->headerImage());
  if (const auto image = imageViewNote()) image->setImage(resources_->noteImage());
  if (const auto field = textFieldTitle()) field->setStringValue(l.localize(titleKey));
  if (const auto field = textFieldSubTitle()) field->setStringValue(ellipsized(collectingKey));
  if (const auto field = textFieldDescription())
    field->setStringValue(l.localize(
        "You are about to move one or more objects to a different document. To prevent duplicate IDs, Corvix will "
        "assign new IDs to all objects that are moved.\n\nDo you want Corvix to verify and apply the newly assigned "
        "IDs in all objects referencing the objects to be moved? Depending on the number of objects in your "
        "documents, this procedure can take a while."));
  if (const auto popup = popupButtonAction()) {
    setItemTitle(*popup, 0, l.localize("Select how you want to proceed"));
    setItemTitle(*popup, indexOfFixReferenceIDsAction, l.localize("Verify and apply newly assigned IDs to existing objects"));
    setItemTitle(*popup, indexOfJustMoveAction, l.localize("Just move the objects without verifying any references"));
  }
  if (const auto field = textFieldNote())
    field->setStringValue(
        l.localize("Note: Verifying and applying the newly assigned IDs will only affect documents which are currently "
                   "opened. Objects in other documents will lose the reference to the objects to be moved."));
  if (const auto button = buttonCancel()) button->setTitle(l.localize("Cancel"));
  if (const auto button = buttonContinue()) button->setTitle(l.localize("Continue"));
}

void C::updateControls() {
  NS_MAIN_THREAD_ONLY();
  // Asking for the window would load it, so until that has happened elsewhere a new state is only
  // stored.
  if (!isWindowLoaded()) return;
  // The latest stored state: a later setter may have stored another while this one waited.
  const auto state = static_cast<MoveState>(state_.load());
  const auto popup = popupButtonAction();
  const auto status = textFieldStatus();
  const auto progress = progressIndicatorMain();
  // This has to come before refreshButtons, which takes the pop-up's enabled flag as its measure
  // of whether a decision is open.
  if (popup) popup->setEnabled(state == MoveState::awaitingDecision);
  refreshButtons();
  switch (state) {
    case MoveState::collectingData:
      if (const auto field = textFieldSubTitle()) field->setStringValue(ellipsized(collectingKey));
      if (status) {
        status->setStringValue(ellipsized(collectingKey));
        status->setHidden(false);
      }
      if (progress) progress->startAnimation(self());
      break;
    case MoveState::awaitingDecision:
      if (const auto field = textFieldSubTitle())
        field->setStringValue(localizer_->localizeDotNETFormatString("{0} reference(s) affected by move",
                                                                     std::to_string(context()->numberOfObjects())));
      if (status) status->setHidden(true);
      if (progress) progress->stopAnimation(self());
      break;
    case MoveState::movingObjects:
      if (status) {
        status->setStringValue(ellipsized(movingKey));
        status->setHidden(false);
      }
      if (progress) progress->startAnimation(self());
      break;
  }
  forceRedraw();
}

void C::refreshButtons() {
  const auto popup = required(popupButtonAction(), "popupButtonAction");
  const auto cancel = required(buttonCancel(), "buttonCancel");
  const auto proceed = required(buttonContinue(), "buttonContinue");
  // Cancel follows the pop-up alone, while Continue also needs one of the two real choices.
  // Awaiting a decision with the prompt still selected gives Cancel on and Continue off.
  const bool enabled = popup->isEnabled();
  const auto index = popup->indexOfSelectedItem();
  cancel->setEnabled(enabled);
  proceed->setEnabled(enabled && (index == indexOfFixReferenceIDsAction || index == indexOfJustMoveAction));
}

void C::forceRedraw() {
  const auto window = this->window();
  for (const objc::Ref<ns::View>& view :
       {objc::Ref<ns::View>(popupButtonAction()), objc::Ref<ns::View>(buttonCancel()),
        objc::Ref<ns::View>(buttonContinue()), objc::Ref<ns::View>(progressIndicatorMain()),
        objc::Ref<ns::View>(textFieldStatus())})
    if (view)
      if (const auto shownIn = view->window()) shownIn->displayIfNeeded();
  window->displayIfNeeded();
  // Gives the main run loop a brief turn so that the new state shows at once. The condition is
  // never true, so the 1 millisecond limit ends it.
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(1));
  vx_tickle(ns::RunLoop::current(), true);
}

void C::runAsModalSheet() {
  NS_MAIN_THREAD_ONLY();
  if (shown_) return;
  const auto window = this->window();
  // shown_ is still false here, so a call that found no window can be repeated; after a successful
  // one further calls do nothing.
  if (!window) return;
  shown_ = true;
  run_ = VXModalLoop::presentAsSheetOn(window, parentWindow_);
  run_->beginSession();
}

void C::waitForDecision() {
  NS_MAIN_THREAD_ONLY();
  if (didDecide_) return;
  // Returns when a handler sets didDecide_ or when the run ends otherwise. It is skipped if the
  // sheet was never presented, was closed or is already over, and then the move is cancelled
  // below.
  if (run_ && !didClose_ && !run_->isOver()) run_->run([this] { return didDecide_; });
  // No run to wait in, or one that ended without a choice: nothing may move on the defaults.
  if (!didDecide_) {
    didDecide_ = true;
    context()->setCancel(true);
  }
}

void C::decide() {
  didDecide_ = true;
  vx_tickle(ns::RunLoop::current(), true);
}

void C::buttonContinue_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  const auto popup = required(popupButtonAction(), "popupButtonAction");
  if (didDecide_ || state_.load() != static_cast<std::uint32_t>(MoveState::awaitingDecision)) return;
  // True for the verify choice, false for just moving; Continue is enabled for those two only. It
  // is written before decide so that the waiting caller finds it in the context.
  context()->setFixReferenceIDs(popup->indexOfSelectedItem() == indexOfFixReferenceIDsAction);
  // Changing the state before decide also covers a second click: forceRedraw runs the loop for a
  // moment, and by then the state test above refuses it.
  setMoveState(static_cast<std::uint32_t>(MoveState::movingObjects));
  decide();
}

void C::buttonCancel_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // Ignored while data is collected or objects are moving, and once a choice has been made.
  if (didDecide_ || state_.load() != static_cast<std::uint32_t>(MoveState::awaitingDecision)) return;
  context()->setCancel(true);
  decide();
}

void C::popupButtonAction_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  refreshButtons();
}

void C::closeWindow() {
  NS_MAIN_THREAD_ONLY();
  if (didClose_ || !run_ || !isWindowLoaded()) return;
  // Set before dismissing, so that a call made during the dismissal returns at once and the sheet
  // is dismissed a single time.
  didClose_ = true;
  run_->dismiss();
}
