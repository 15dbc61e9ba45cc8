/*
 * Shows a window modally while the caller keeps control. The present functions choose a placement
 * (sheet, child window or titled window) and the constructor carries it out. run then steps an
 * application modal session until the caller's condition holds or the session ends. It may be
 * called again after returning continues; after another response, over_ makes it return abort.
 * dismiss, which the destructor also calls, ends the session, detaches the window and takes it off
 * the screen.
 */
#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"

#include <chrono>

#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/RunLoop.h"

namespace {

// The longest a default-mode pass waits before the loop looks again.
constexpr auto waitSlice = std::chrono::milliseconds(50);

// The frontmost window may be the very one being presented, which cannot be its own parent; that
// case gives null.
objc::Ref<ns::Window> frontmostOtherThan(const objc::Ref<ns::Window>& window) {
  auto front = vx_frontmostWindowIncludingSheets(*ns::Application::shared(), false);
  return front == window ? nullptr : front;
}

}  // namespace

std::unique_ptr<VXModalLoop> VXModalLoop::present(const objc::Ref<ns::Window>& window) {
  return presentOn(window, nullptr);
}

std::unique_ptr<VXModalLoop> VXModalLoop::presentOn(const objc::Ref<ns::Window>& window,
                                                    const objc::Ref<ns::Window>& parent) {
  // A missing parent, or the window itself, falls back to the frontmost other window. A given
  // parent that is hidden is not replaced: the window is then shown as a titled one.
  const auto on = parent && parent != window ? parent : frontmostOtherThan(window);
  const bool sheet = on && on->isVisible();
  return std::unique_ptr<VXModalLoop>(new VXModalLoop(window, sheet ? on : nullptr, sheet ? Placement::sheet : Placement::titled));
}

std::unique_ptr<VXModalLoop> VXModalLoop::presentAsSheetOn(const objc::Ref<ns::Window>& window,
                                                           const objc::Ref<ns::Window>& parent) {
  // Unlike presentOn, this neither looks for another parent nor asks whether the given one is
  // visible.
  const bool sheet = parent && parent != window;
  return std::unique_ptr<VXModalLoop>(new VXModalLoop(window, sheet ? parent : nullptr, sheet ? Placement::sheet : Placement::titled));
}

std::unique_ptr<VXModalLoop> VXModalLoop::presentAsSheetOrChild(const objc::Ref<ns::Window>& window, bool sheetWanted) {
  const auto front = frontmostOtherThan(window);
  const bool sheet = sheetWanted && front && front->isVisible();
  // The front window is passed on even when no sheet results, because the child placement attaches
  // to it; if there is none, the constructor centres the window.
  return std::unique_ptr<VXModalLoop>(new VXModalLoop(window, front, sheet ? Placement::sheet : Placement::child));
}

VXModalLoop::VXModalLoop(objc::Ref<ns::Window> window, const objc::Ref<ns::Window>& parent, Placement placement)
    : window_(std::move(window)) {
  const auto& application = ns::Application::shared();
  switch (placement) {
    case Placement::sheet:
      asSheet_ = true;
      // The handler captures a copy of sheetEnded_ and not this, so it does not depend on the loop
      // object still existing when the sheet ends.
      parent->beginSheet(window_, [ended = sheetEnded_](std::int64_t) { *ended = true; });
      vx_trackSheet(*application, window_);
      break;
    case Placement::titled:
      window_->setStyleMask(ns::Window::titled);
      break;
    case Placement::child:
      window_->setTitlebarAppearsTransparent(false);
      window_->setTitleVisibility(ns::Window::TitleVisibility::hidden);
      window_->setStyleMask(ns::Window::titled);
      if (parent) {
        asChild_ = true;
        vx_centerRelativeToParent(*window_, *parent);
        parent->addChildWindow(window_, ns::View::WindowOrdering::above);
      } else {
        window_->center();
      }
      break;
  }
}

VXModalLoop::~VXModalLoop() { dismiss(); }

void VXModalLoop::beginSession() {
  // run calls this on each entry that gets past its first check, so a session left open by an
  // earlier run is carried on.
  if (session_ || dismissed_) return;
  session_ = ns::Application::shared()->beginModalSession(window_);
}

void VXModalLoop::endSession() {
  if (!session_) return;
  // session_ is cleared before the call, so an endSession nested inside it finds nothing left to
  // end.
  ns::Application::shared()->endModalSession(std::exchange(session_, nullptr));
}

std::int64_t VXModalLoop::step() {
  const auto& application = ns::Application::shared();
  auto response = application->runModalSession(session_);
  // An ended sheet or a closed window counts as abort, but just while the session itself says
  // continues, so a real response is not overwritten.
  if (response == ns::ModalResponse::continues && ((asSheet_ && *sheetEnded_) || window_->isClosed()))
    response = ns::ModalResponse::abort;
  // Default-mode work gets its turn here between passes of the session, and the bounded wait lets
  // run ask decided again.
  if (response == ns::ModalResponse::continues)
    ns::RunLoop::main().runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now() + waitSlice);
  return response;
}

std::int64_t VXModalLoop::run(const std::function<bool()>& decided) {
  if (over_ || dismissed_) return ns::ModalResponse::abort;
  beginSession();
  for (;;) {
    // Asked before each step, so a condition that already holds returns without one. The session
    // stays open for a later run.
    if (decided && decided()) return ns::ModalResponse::continues;
    const auto response = step();
    if (response != ns::ModalResponse::continues) {
      over_ = true;
      endSession();
      return response;
    }
  }
}

void VXModalLoop::dismiss() {
  if (dismissed_) return;
  // Both flags are set before the teardown, so a nested dismiss returns at once and a nested run
  // gives abort.
  dismissed_ = true;
  over_ = true;
  endSession();
  const auto& application = ns::Application::shared();
  if (asSheet_) {
    // The parent is asked for now and not remembered, so a window that is already detached is left
    // alone.
    if (const auto parent = window_->sheetParent()) parent->endSheet(window_);
  } else if (asChild_) {
    if (const auto parent = window_->parentWindow()) parent->removeChildWindow(window_);
  }
  vx_untrackSheet(*application, window_);
  window_->orderOut();
}

void VXModalLoop::wake() { vx_tickle(ns::RunLoop::current(), true); }
