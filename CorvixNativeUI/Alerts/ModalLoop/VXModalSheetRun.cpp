/*
 * Presents a window modally and drives its session in short turns. The constructor shows the
 * window and opens the session, run repeats step until a decision or an end, and end undoes the
 * presentation, at the latest from the destructor. Once over_ is set, by a step or by end, further
 * steps answer abort without touching the session.
 */
#include "CorvixNativeUI/Alerts/ModalLoop/VXModalSheetRun.h"

#include <chrono>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/RunLoop.h"

std::unique_ptr<VXModalSheetRun> VXModalSheetRun::begin(const objc::Ref<ns::Window>& window) {
  auto front = vx_frontmostWindowIncludingSheets(*ns::Application::shared(), false);
  // A window cannot be a sheet on itself, so a dialog that is already front-most counts as having
  // no parent.
  if (front && (!front->isVisible() || front == window)) front = nullptr;
  return std::unique_ptr<VXModalSheetRun>(new VXModalSheetRun(window, front));
}

std::unique_ptr<VXModalSheetRun> VXModalSheetRun::beginSheet(const objc::Ref<ns::Window>& window,
                                                             const objc::Ref<ns::Window>& parent) {
  return std::unique_ptr<VXModalSheetRun>(new VXModalSheetRun(window, parent));
}

VXModalSheetRun::VXModalSheetRun(objc::Ref<ns::Window> window, const objc::Ref<ns::Window>& parent)
    : window_(std::move(window)) {
  const auto& application = ns::Application::shared();
  if (parent) {
    asSheet_ = true;
    // The handler holds the shared flag and not this object, so it stays valid even if it is
    // called after the run is destroyed.
    parent->beginSheet(window_, [ended = sheetEnded_](std::int64_t) { *ended = true; });
    vx_trackSheet(*application, window_);
  } else {
    window_->setStyleMask(ns::Window::titled);
  }
  session_ = application->beginModalSession(window_);
}

VXModalSheetRun::~VXModalSheetRun() { end(); }

std::int64_t VXModalSheetRun::step() {
  if (over_) return ns::ModalResponse::abort;
  const auto& application = ns::Application::shared();
  auto response = application->runModalSession(session_);
  if (response == ns::ModalResponse::continues) {
    ns::RunLoop::main().runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now() + std::chrono::milliseconds(50));
    // A second turn picks up what happened during the pass, so a stop is answered by this step and
    // not the next.
    response = application->runModalSession(session_);
  }
  if (response == ns::ModalResponse::continues && ((asSheet_ && *sheetEnded_) || window_->isClosed()))
    response = ns::ModalResponse::abort;
  if (response != ns::ModalResponse::continues) over_ = true;
  return response;
}

std::int64_t VXModalSheetRun::run(const std::function<bool()>& decided) {
  for (;;) {
    if (decided && decided()) return ns::ModalResponse::continues;
    const auto response = step();
    if (response != ns::ModalResponse::continues) return response;
  }
}

void VXModalSheetRun::end() {
  if (ended_) return;
  ended_ = true;
  over_ = true;
  const auto& application = ns::Application::shared();
  application->endModalSession(session_);
  // The parent is asked for again because someone else may have ended the sheet already.
  if (asSheet_)
    if (const auto parent = window_->sheetParent()) parent->endSheet(window_);
  vx_untrackSheet(*application, window_);
  window_->orderOut();
}
