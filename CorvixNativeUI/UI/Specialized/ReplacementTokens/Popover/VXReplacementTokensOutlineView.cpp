/*
 * Turns pointer moves and four key codes into calls on a weakly held input delegate, and registers
 * the three overriding selectors with the Objective-C runtime. The delegate is locked anew for
 * each event, so clearing it silences hovering and the keys at once while the tracking area stays
 * in place.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensOutlineView.h"

#include "Platform/ObjC/Registration.h"

using O = VXReplacementTokensOutlineView;

OBJC_CLASS(VXReplacementTokensOutlineView, "CorvixNativeUI.VXReplacementTokensOutlineView", .superclass = "NSOutlineView",
           .instanceMethods = {
               {"updateTrackingAreas", &O::updateTrackingAreas},
               {"mouseMoved:", &O::mouseMoved},
               {"performKeyEquivalent:", &O::performKeyEquivalent},
           });

void O::updateTrackingAreas() {
  NS_MAIN_THREAD_ONLY();
  ns::OutlineView::updateTrackingAreas();
  // This can run many times as the geometry changes. Without the removal the areas would pile up,
  // each still reporting moves.
  if (trackingArea_) removeTrackingArea(trackingArea_);
  trackingArea_ = ns::TrackingArea::make(bounds(), ns::TrackingArea::mouseMoved | ns::TrackingArea::activeInKeyWindow, self());
  addTrackingArea(trackingArea_);
}

void O::mouseMoved(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  const auto delegate = inputDelegate_.lock();
  if (event && delegate) {
    // A null view converts from window coordinates. A point below the rows gives -1, and the
    // selection then stays as it was.
    const std::int64_t row = rowAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    const objc::Value item = itemAtRow(row);
    if (row >= 0 && !item.isNil() && delegate->outlineViewShouldHoverItem(*this, item)) {
      selectRow(row);
      return;
    }
  }
  ns::OutlineView::mouseMoved(event);
}

bool O::performKeyEquivalent(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  const auto delegate = inputDelegate_.lock();
  // False lets the event travel on to other handlers.
  if (!delegate || !event) return false;
  switch (event->keyCode()) {
    case returnKeyCode: delegate->outlineViewDidPressReturn(*this); return true;
    case escapeKeyCode: delegate->outlineViewDidPressEscape(*this); return true;
    case upArrowKeyCode: delegate->outlineViewDidPressCursorUp(*this); return true;
    case downArrowKeyCode: delegate->outlineViewDidPressCursorDown(*this); return true;
    default: return false;
  }
}
