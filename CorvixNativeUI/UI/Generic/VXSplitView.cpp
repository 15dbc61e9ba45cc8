/*
 * Gives a split view a divider whose colour follows the application's active state, with an
 * optional custom colour for each state. Drawing asks for the colour and thickness afresh each
 * time, so both come from the same accessors that callers use. A divider without thickness counts
 * as clear and is not painted.
 */
#include "CorvixNativeUI/UI/Generic/VXSplitView.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/GraphicsContext.h"

using S = VXSplitView;

VX_CLASS(VXSplitView, .superclass = "NSSplitView",
         .instanceMethods = {
             {"initWithFrame:", [](S& s, ns::Rect frame) { s.setFrame(frame); }},
             {"customActiveLineColor", &S::customActiveLineColor},
             {"setCustomActiveLineColor:", &S::setCustomActiveLineColor},
             {"customInactiveLineColor", &S::customInactiveLineColor},
             {"setCustomInactiveLineColor:", &S::setCustomInactiveLineColor},
             {"dividerThickness", &S::dividerThickness},
             {"dividerStyle", &S::dividerStyle},
             {"setDividerStyle:", &S::setDividerStyle},
             {"dividerColor", &S::dividerColor},
             {"drawDividerInRect:", &S::drawDividerInRect},
         });

objc::Ref<ns::Color> S::dividerColor() const {
  NS_MAIN_THREAD_ONLY();
  if (dividerThickness() <= 0) return ns::Color::clear();
  // A custom colour replaces the shared line colour for its own state only; with just the active
  // one set, the inactive state still uses the shared colour.
  if (ns::Application::shared()->isActive()) return customActive_ ? customActive_ : vx_activeLineColor(*this);
  return customInactive_ ? customInactive_ : vx_inactiveLineColor(*this);
}

void S::drawDividerInRect(ns::Rect rect) {
  NS_MAIN_THREAD_ONLY();
  const auto color = dividerColor();
  // Also covers a custom colour that is clear.
  if (!color || color->isEqual(objc::Value(ns::Color::clear()))) return;
  const double thickness = dividerThickness();
  // Keeps the line at the minimum edge of the given area: for a vertical split, an area 5 wide at
  // x 100 with thickness 1 is filled from 100 to 101 over its full height.
  const ns::Rect line = isVertical() ? ns::Rect{rect.minX(), rect.minY(), thickness, rect.height()}
                                     : ns::Rect{rect.minX(), rect.minY(), rect.width(), thickness};
  if (line.width() <= 0 || line.height() <= 0) return;
  if (auto* context = ns::GraphicsContext::current()) context->fill(line, color);
}
