/*
 * Shows a key-sequence editor with OK and Cancel in a modal window and reports how it ended. The
 * initializer makes the editor and gives it the delegate; the window is built later, from the
 * builder registered here, when window() first needs it. windowDidLoad then fills in the texts and
 * puts the editor's view above the buttons. runAsModalSheet blocks until a button action, or
 * something outside, ends the modal loop, and turns the response into a Boolean.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXAdHocKeySequenceWindowController.h"

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXAdHocKeySequenceWindowController;

// The sheet: room for the editor above 61 points, Cancel and OK at the bottom right.
objc::Ref<ns::Window> buildAdHocKeySequenceWindow(const objc::Id& owner) {
  // The editor's view is 460 by 170 and goes in at y 61, so it covers 61 to 231 of these 240
  // points. The buttons cover y 16 to 44, below it.
  auto window = ns::Window::make({0, 0, 460, 240}, ns::Window::titled | ns::Window::closable);
  auto cancel = ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:");
  cancel->setFrame({260, 16, 90, 28});
  cancel->setKeyEquivalent("\x1b");
  auto ok = ns::Button::makeWithTitle("OK", owner, "buttonOK_action:");
  ok->setFrame({354, 16, 90, 28});
  ok->setKeyEquivalent("\r");
  window->contentView()->addSubview(cancel);
  window->contentView()->addSubview(ok);
  const objc::Value o(owner);
  // The owner stores both buttons weakly; the content view is what keeps them alive, so they are
  // added to it first.
  objc::send(o, "setButtonCancel:", cancel);
  objc::send(o, "setButtonOK:", ok);
  return window;
}

// Registered under the name windowNibName returns; the two must stay equal for the window to be
// found.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildAdHocKeySequenceWindow);

// stopModal only marks the session as stopped, and the modal loop acts on that when it next goes
// round, so the run loop is tickled after the stop and not before.
void stopWith(std::int64_t code) {
  ns::Application::shared()->stopModal(code);
  vx_tickle(ns::RunLoop::current(), true);
}

}  // namespace

// The builder reaches the outlet setters and button actions by selector at run time, so renaming
// one here means renaming it there too.
VX_CLASS(VXAdHocKeySequenceWindowController, .superclass = "NSWindowController",
         .instanceMethods = {
             objc::unavailableInit(),
             objc::unavailableArchiveInit(),
             objc::unavailableWindowInit(),
             {"initWithResources:replacementTokenManager:viewControllerResources:viewControllerDelegate:",
              &C::initWithResources},
             {"resources", &C::resources},
             {"keySequenceViewController", &C::keySequenceViewController},
             {"keySequence", &C::keySequence},
             {"runAsModalSheet", &C::runAsModalSheet},
             {"buttonOK", &C::buttonOK},
             {"setButtonOK:", &C::setButtonOK},
             {"buttonCancel", &C::buttonCancel},
             {"setButtonCancel:", &C::setButtonCancel},
             {"buttonOK_action:", &C::buttonOK_action},
             {"buttonCancel_action:", &C::buttonCancel_action},
             {"windowNibName", &C::windowNibName},
             {"windowDidLoad", &C::windowDidLoad},
         });

void C::initWithResources(const objc::Ref<VXAdHocKeySequenceWindowControllerResources>& resources,
                          const objc::Ref<VXReplacementTokenManager>& manager,
                          const objc::Ref<VXKeySequenceViewControllerResources>& viewControllerResources,
                          const objc::Ref<VXKeySequenceViewControllerDelegate>& viewControllerDelegate) {
  (void)builderAdded;
  if (!resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXAdHocKeySequenceWindowController initWithResources:replacementTokenManager:"
                        "viewControllerResources:viewControllerDelegate:]: the resources are required");
  // Made in a local first: a nil token manager or nil editor resources throws from here, before
  // either member is assigned.
  auto editor = VXKeySequenceViewController::make(viewControllerResources, manager);
  editor->setDelegate(viewControllerDelegate);
  resources_ = resources;
  keySequenceViewController_ = std::move(editor);
}

C::~VXAdHocKeySequenceWindowController() {
  // Others may still hold the editor after this controller goes. The pointer is null if the
  // initializer threw or never ran.
  if (keySequenceViewController_) keySequenceViewController_->setDelegate(nullptr);
}

void C::windowDidLoad() {
  const auto cancel = buttonCancel();
  const auto ok = buttonOK();
  if (!cancel || !ok)
    ns::fatal("VXAdHocKeySequenceWindowController: the interface file's buttonCancel and buttonOK outlets are not "
              "connected");
  const auto window = this->window();
  window->setTitle(resources_->windowTitleText());
  cancel->setTitle(resources_->cancelButtonText());
  ok->setTitle(resources_->okButtonText());
  // Asking for the view loads it, and loading is when the editor asks its delegate for tokens;
  // that is why the initializer sets the delegate beforehand.
  const auto& editorView = keySequenceViewController_->view();
  editorView->setFrameOrigin({0, 61});
  window->contentView()->addSubview(editorView);
  // Has to follow addSubview, because the editor does nothing here while its view is in no window.
  keySequenceViewController_->becomeFirstResponder();
}

bool C::runAsModalSheet() {
  NS_MAIN_THREAD_ONLY();
  const auto window = this->window();
  if (!window) return false;
  const auto run = VXModalLoop::present(window);
  const auto response = run->run();
  run->dismiss();
  // Any response other than ok, such as cancel or an abort, gives false.
  return response == ns::ModalResponse::ok;
}

void C::buttonOK_action(const objc::Value&) { stopWith(ns::ModalResponse::ok); }

void C::buttonCancel_action(const objc::Value&) { stopWith(ns::ModalResponse::cancel); }
