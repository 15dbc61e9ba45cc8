/*
 * Tracks a press in a nested event loop until it proves to be a click or a row drag. A release
 * inside the bounds flips the state and then sends the action. A drag past the threshold goes to
 * the superview, and the box keeps its state.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDraggableCheckbox.h"

#include <cmath>
#include <optional>

#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Send.h"

namespace {

constexpr std::uint64_t maskOf(ns::Event::Type type) { return std::uint64_t{1} << static_cast<std::uint64_t>(type); }

}  // namespace

VX_CLASS(VXSSHCipherDraggableCheckbox, .superclass = "NSButton",
         .instanceMethods = {{"mouseDown:", &VXSSHCipherDraggableCheckbox::mouseDown}});

objc::Ref<VXSSHCipherDraggableCheckbox> VXSSHCipherDraggableCheckbox::make(ns::Rect frame) {
  auto box = std::make_shared<VXSSHCipherDraggableCheckbox>(frame);
  box->setButtonType(ns::ButtonType::switchButton);
  return box;
}

void VXSSHCipherDraggableCheckbox::mouseDown(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled()) return;
  const auto window = this->window();
  if (!window) return;
  bool clicked = false;
  std::optional<ns::Point> start;
  for (;;) {
    const auto next = window->nextEventMatchingMask(
        maskOf(ns::Event::Type::leftMouseUp) | maskOf(ns::Event::Type::leftMouseDragged), std::nullopt,
        ns::RunLoop::eventTrackingMode, true);
    // The window went away: the gesture ends without a click.
    if (!next) break;
    const auto location = convertPointFromView(next->locationInWindow(), nullptr);
    if (next->type() == ns::Event::Type::leftMouseUp) {
      clicked = bounds().contains(location);
      break;
    }
    // The first drag only sets the origin: after a press at x 30, drags to 36 and 39 count as 3
    // points, not 9.
    if (!start) {
      start = location;
      continue;
    }
    // Each axis is compared alone and strictly, so 5 points in both x and y is still a click.
    if (std::abs(location.x - start->x) > dragThreshold || std::abs(location.y - start->y) > dragThreshold) {
      if (const auto parent = superview()) {
        // The superview has to see the original press before the drag, since the box took that
        // press for itself.
        objc::send<void>(objc::Value(parent), "mouseDown:", event);
        objc::send<void>(objc::Value(parent), "mouseDragged:", next);
      }
      return;
    }
  }
  // Enabled is asked again because code that runs while the loop waits can disable the box.
  if (!clicked || !isEnabled()) return;
  // A mixed box is not on, so a click turns it on.
  setState(state() == ns::ControlState::on ? ns::ControlState::off : ns::ControlState::on);
  if (target() && action()) ns::Application::shared()->sendAction(objc::Selector(*action()), objc::Value(target()), objc::Value(self()));
}
