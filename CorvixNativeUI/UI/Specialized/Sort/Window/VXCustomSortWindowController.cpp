/*
 * Runs a small modal dialog that hosts a sort settings view above Cancel and OK. A registered
 * builder makes the window and hands both buttons to the controller; windowDidLoad then inserts
 * the hosted view and localizes the texts. runAsModalSheet blocks in a modal loop until a button
 * action stops it with a response code, and turns that code into a bool. The settings live in the
 * hosted view controller, so they can be set before the run and read after it.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/Window/VXCustomSortWindowController.h"

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXCustomSortWindowController;

// The dialog: room for the settings view above 61 points, Cancel and OK at the bottom right.
objc::Ref<ns::Window> buildCustomSortWindow(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  // An owner of another class gets no window, and runAsModalSheet answers false when there is
  // none.
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 480, 260}, ns::Window::titled | ns::Window::closable);
  auto cancel = ns::Button::makeWithTitle("Cancel", ownerObject, "buttonCancel_action:");
  cancel->setFrame({280, 16, 90, 28});
  cancel->setKeyEquivalent("\x1b");
  auto ok = ns::Button::makeWithTitle("OK", ownerObject, "buttonOK_action:");
  ok->setFrame({374, 16, 90, 28});
  ok->setKeyEquivalent("\r");
  window->contentView()->addSubview(cancel);
  window->contentView()->addSubview(ok);
  // The controller keeps only weak references, so once this function returns the buttons live
  // through the content view that holds them.
  owner->setButtonCancel(cancel);
  owner->setButtonOK(ok);
  return window;
}

// Runs during static initialization, so the name is known before a controller asks for its window.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildCustomSortWindow);

// stopModal only marks the session as ended, and the loop has to come round to see it; the run
// loop is therefore nudged after the mark, not before.
void stopWith(std::int64_t code) {
  ns::Application::shared()->stopModal(code);
  vx_tickle(ns::RunLoop::current(), true);
}

}  // namespace

VX_CLASS(VXCustomSortWindowController, .superclass = "NSWindowController",
         .instanceMethods = {
             objc::unavailableInit(),
             objc::unavailableArchiveInit(),
             objc::unavailableWindowInit(),
             {"initWithLocalizer:resources:parentWindow:", &C::initWithLocalizer},
             {"localizer", &C::localizer},
             {"parentWindow", &C::parentWindow},
             {"viewController", &C::viewController},
             {"sortSettings", &C::sortSettings},
             {"setSortSettings:", &C::setSortSettings},
             {"setAsNewDefaultSortSetting", &C::setAsNewDefaultSortSetting},
             {"setSetAsNewDefaultSortSetting:", &C::setSetAsNewDefaultSortSetting},
             {"buttonOK", &C::buttonOK},
             {"setButtonOK:", &C::setButtonOK},
             {"buttonCancel", &C::buttonCancel},
             {"setButtonCancel:", &C::setButtonCancel},
             {"buttonOK_action:", &C::buttonOKAction},
             {"buttonCancel_action:", &C::buttonCancelAction},
             {"runAsModalSheet", &C::runAsModalSheet},
             {"windowNibName", &C::windowNibName},
             {"windowDidLoad", &C::windowDidLoad},
         });

objc::Ref<C> C::make(const objc::Ref<VXLocalizer>& localizer,
                     const objc::Ref<VXCorvaneSortSettingsViewControllerResources>& resources,
                     const objc::Ref<ns::Window>& parentWindow, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(localizer, resources, parentWindow);
  // Setting the name after the initializer is early enough, because the initializer never asks for
  // the window.
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                          const objc::Ref<VXCorvaneSortSettingsViewControllerResources>& resources,
                          const objc::Ref<ns::Window>& parentWindow) {
  NS_MAIN_THREAD_ONLY();
  (void)builderAdded;
  // Checked before the first assignment, so a throw leaves the fields as they were.
  if (!localizer || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCustomSortWindowController initWithLocalizer:resources:parentWindow:]: a localizer and "
                        "resources are required");
  viewController_ = VXCorvaneSortSettingsViewController::make(localizer, resources);
  localizer_ = localizer;
  parentWindow_ = parentWindow;
}

C::~VXCustomSortWindowController() {
  // view() would load a view just to remove it, hence the isViewLoaded test first.
  if (viewController_ && viewController_->isViewLoaded()) viewController_->view()->removeFromSuperview();
}

void C::windowDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // A second pass would grow the hosted view again: a height of 180 becomes 241 once, but would be
  // 302 after two passes.
  if (didLoad_) return;
  didLoad_ = true;
  const auto window = this->window();
  const auto& hosted = viewController_->view();
  const auto size = hosted->frame().size;
  hosted->setFrame({0, 0, size.width, size.height + buttonAreaHeight});
  window->contentView()->addSubview(hosted);
  window->setTitle(localizer_->localize("Custom Sort"));
  if (const auto cancel = buttonCancel()) cancel->setTitle(localizer_->localize("Cancel"));
  if (const auto ok = buttonOK()) ok->setTitle(localizer_->localize("OK"));
}

bool C::runAsModalSheet() {
  NS_MAIN_THREAD_ONLY();
  // Asking for the window builds it on first use, which also leads to windowDidLoad.
  const auto window = this->window();
  if (!window) return false;
  // Only the given parent carries the sheet; without a visible one the dialog stands alone.
  const bool onParent = parentWindow_ && parentWindow_->isVisible();
  const auto run = VXModalLoop::presentAsSheetOn(window, onParent ? parentWindow_ : nullptr);
  // Blocks until the session ends; the dialog is dismissed whatever the response was.
  const auto response = run->run();
  run->dismiss();
  return response == ns::ModalResponse::ok;
}

void C::buttonOKAction(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  stopWith(ns::ModalResponse::ok);
}

void C::buttonCancelAction(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  stopWith(ns::ModalResponse::cancel);
}
