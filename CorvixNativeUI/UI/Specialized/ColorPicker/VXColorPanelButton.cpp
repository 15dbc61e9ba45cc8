/*
 * Lets the user choose a colour by clicking, dragging or dropping on a swatch button. mouseDown
 * tracks the press itself: a release inside sends the action, which opens a popover around the
 * shared colour panel, while enough movement starts a drag of the current colour. Colours picked
 * in the panel come back through the controller's delegate call and are passed on to the button's
 * own delegate. Because the panel is shared, the controller's delegate is set only while the
 * popover is in use and cleared before it is opened or torn down.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPanelButton.h"

#include <cmath>

#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorArchiving.h"
#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/AppKit/PasteboardReading.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using B = VXColorPanelButton;

// An event mask has one bit for each event type, at the position of the type's number.
constexpr std::uint64_t mouseUpOrDragged = (std::uint64_t{1} << static_cast<std::uint64_t>(ns::Event::Type::leftMouseUp)) |
                                           (std::uint64_t{1} << static_cast<std::uint64_t>(ns::Event::Type::leftMouseDragged));

}  // namespace

VX_CLASS(VXColorPanelButton, .superclass = "VXColorButton",
         .instanceMethods = {
             {"delegate", &B::delegate},
             {"setDelegate:", &B::setDelegate},
             {"preferredPopoverEdge", &B::preferredPopoverEdge},
             {"setPreferredPopoverEdge:", &B::setPreferredPopoverEdge},
             {"color", &B::color},
             {"setColor:", &B::setColor},
             {"colorPanelPopover", &B::colorPanelPopover},
             {"commonAfterInit", &B::commonAfterInit},
             {"setHidden:", &B::setHidden},
             {"viewDidHide", &B::viewDidHide},
             {"mouseDown:", &B::mouseDown},
             {"buttonDidClick:", &B::buttonDidClick},
             {"popoverWillClose:", &B::popoverWillClose},
             {"draggingSession:sourceOperationMaskForDraggingContext:", &B::draggingSessionSourceOperationMask},
             {"draggingEntered:", &B::draggingEntered},
             {"performDragOperation:", &B::performDragOperation},
         });

B::VXColorPanelButton() = default;

objc::Ref<B> B::make(ns::Rect frame) {
  auto button = std::make_shared<B>();
  button->initWithFrame(frame);
  return button;
}

B::~VXColorPanelButton() {
  // Both delegates are cleared before the popover closes, so that closing cannot call back into a
  // button that is being destroyed.
  controller_->setDelegate(nullptr);
  if (popover_) {
    popover_->setDelegate(nullptr);
    popover_->close();
  }
}

void B::commonAfterInit() {
  NS_MAIN_THREAD_ONLY();
  // Has to come first, since it makes the swatch that the colour is shown in.
  VXColorButton::commonAfterInit();
  registerForDraggedTypes({ns::PasteboardTypeColor});
  setTarget(self());
  setAction("buttonDidClick:");
}

// Sets the colour from code without telling the delegate; only a choice made in the panel is
// reported.
void B::setColor(const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  if (!color)
    throw ns::Exception("NSInvalidArgumentException", "-[VXColorPanelButton setColor:]: the colour must not be nil");
  color_ = color;
  // The panel is shared by the application, so it is touched only while this button's popover is
  // showing.
  if (popover_ && popover_->isShown()) ns::ColorPanel::shared()->setColor(color);
  updateColorView(color);
}

void B::setHidden(bool hidden) {
  VXColorButton::setHidden(hidden);
  // Hiding closes the popover; showing the button again does not reopen it.
  if (hidden) objc::send<void>(objc::Value(self()), "viewDidHide");
}

void B::viewDidHide() {
  NS_MAIN_THREAD_ONLY();
  if (popover_) popover_->close();
}

void B::mouseDown(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled()) return;
  const auto window = this->window();
  if (!window) return;
  // Handlers run during tracking and from the action may drop the last other reference, so this
  // one keeps the button alive until the method ends.
  const auto keep = self();
  std::optional<ns::Point> reference;
  bool clicked = false;
  for (;;) {
    // No event: the window went away, and the press ends with neither click nor drag.
    const auto event = window->nextEventMatchingMask(mouseUpOrDragged, std::nullopt, ns::RunLoop::eventTrackingMode, true);
    if (!event) return;
    const ns::Point point = convertPointFromView(event->locationInWindow(), nullptr);
    if (event->type() == ns::Event::Type::leftMouseUp) {
      // A release outside the button ends the press without a click.
      clicked = mouseInRect(point, bounds());
      break;
    }
    // Movement is measured from the first drag event, not from the press, so that event alone
    // never starts a drag.
    if (!reference) {
      reference = point;
      continue;
    }
    // Each axis is checked on its own and must go beyond the threshold; a move of exactly that
    // distance is still part of a click.
    if (std::abs(point.x - reference->x) > dragThreshold || std::abs(point.y - reference->y) > dragThreshold) {
      dragOut(event);
      return;
    }
  }
  // Checked again, because the button may have been disabled while the loop was handling events.
  if (!clicked || !isEnabled()) return;
  // Switched before the action is sent, so the receiver already sees the new state.
  setState(state() == ns::ControlState::on ? ns::ControlState::off : ns::ControlState::on);
  const auto target = this->target();
  if (target && action())
    ns::Application::shared()->sendAction(objc::Selector(*action()), objc::Value(target), objc::Value(keep));
}

void B::buttonDidClick(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  const auto me = std::static_pointer_cast<B>(self());
  const auto* object = sender.object();
  // The popover stands beside the sender when that is a view, otherwise beside this button.
  auto anchor = object ? std::dynamic_pointer_cast<ns::View>(*object) : nullptr;
  if (!anchor) anchor = me;
  // A popover needs a window to stand beside.
  if (!anchor->window()) return;
  // Cleared first, so that changes to the panel during the set-up are not taken for the user's
  // choice.
  controller_->setDelegate(nullptr);
  const objc::Value wellClass(&ns::ColorWell::runtimeClass());
  // The selector is not part of the public interface, so it is sent only if the class answers it.
  if (objc::respondsToSelector(wellClass, "_deactivateAllColorWells")) objc::send<void>(wellClass, "_deactivateAllColorWells");
  const auto& panel = ns::ColorPanel::shared();
  panel->orderOut();
  if (const auto& swatch = colorView()) swatch->setIsSelected(true);
  auto popover = ns::Popover::make();
  popover->setDelegate(me);
  popover->setBehavior(ns::Popover::Behavior::semitransient);
  popover->setContentViewController(controller_);
  popover_ = popover;
  // The four rectangle edges are numbered 0 to 3; a larger value such as 7 falls back to maxX.
  const auto edge = preferredPopoverEdge_ <= 3 ? static_cast<ns::RectEdge>(preferredPopoverEdge_) : ns::RectEdge::maxX;
  // An empty rectangle makes the popover use the anchor's whole bounds.
  popover->show({}, anchor, edge);
  panel->setColor(color_);
  // Only now: the colour just given to the panel is not reported back.
  controller_->setDelegate(me);
}

void B::popoverWillClose(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // Undoes the set-up of buttonDidClick: reports stop first, then the panel is given back and the
  // swatch loses its selection.
  controller_->setDelegate(nullptr);
  controller_->unembedColorPanel();
  if (const auto& swatch = colorView()) swatch->setIsSelected(false);
}

void B::colorPanelViewControllerDidChangeColor(const objc::Ref<VXColorPanelViewController>&,
                                               const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  if (!color) return;
  // Stored directly, as setColor would send the panel the colour it has just reported.
  color_ = color;
  updateColorView(color);
  if (const auto d = delegate()) d->colorPanelButtonDidChangeColor(std::static_pointer_cast<B>(self()), color);
}

void B::dragOut(const objc::Ref<ns::Event>& event) {
  if (!isEnabled()) return;
  const auto list = ns::colorPasteboardPropertyList(*color_);
  // A colour that cannot be written to the pasteboard ends the attempt quietly, with no drag.
  if (!list) return;
  const auto item = ns::PasteboardItem::make();
  if (!item->setPropertyList(objc::Value(*list), ns::PasteboardTypeColor)) return;
  const auto dragged = ns::DraggingItem::make(objc::Value(item));
  dragged->setDraggingFrame({{0, 0}, dragImageSize},
                            objc::Value(vx_imageWithColor(color_, dragImageSize, dragImageCornerRadius)));
  beginDraggingSession({dragged}, event, self());
}

std::uint64_t B::draggingSessionSourceOperationMask(const objc::Value&, std::int64_t) const {
  return ns::DragOperation::generic;
}

std::uint64_t B::draggingEntered(const objc::Ref<ns::DraggingInfo>& info) const {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled() || !info || !info->draggingPasteboard()) return ns::DragOperation::none;
  // The offer is judged by whether a colour can be read, so unreadable data is turned down before
  // the drop.
  return ns::canReadObjectForClasses(*info->draggingPasteboard(), {&ns::Color::runtimeClass()}) ? ns::DragOperation::generic
                                                                                                 : ns::DragOperation::none;
}

bool B::performDragOperation(const objc::Ref<ns::DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  if (!info || !info->draggingPasteboard()) return false;
  const auto colors = ns::readObjectsForClasses(*info->draggingPasteboard(), {&ns::Color::runtimeClass()});
  if (colors.empty()) return false;
  // Of several dropped colours only the first is used.
  setColor(objc::from<objc::Ref<ns::Color>>(colors.front()));
  return true;
}
