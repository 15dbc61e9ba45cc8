/*
 * Works out where the dividers between neighbouring panes lie and paints them. Positions come from
 * the panes' current frames at each call, so nothing needs updating when a pane moves.
 */
#include "Platform/AppKit/SplitView.h"

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/ObjC/Send.h"

namespace ns {

OBJC_CLASS(SplitView, "NSSplitView",
           .alloc = objc::allocate<SplitView>,
           .superclass = "NSView",
           .instanceMethods = {
               {"isVertical", &SplitView::isVertical},
               {"setVertical:", &SplitView::setVertical},
               {"dividerThickness", &SplitView::dividerThickness},
               {"dividerStyle", &SplitView::dividerStyle},
               {"setDividerStyle:", &SplitView::setDividerStyle},
               {"dividerColor", &SplitView::dividerColor},
               {"drawDividerInRect:", &SplitView::drawDividerInRect},
           });

double SplitView::dividerThickness() const {
  NS_MAIN_THREAD_ONLY();
  // style_ is a raw integer stored unchecked; a value outside the enum matches no case and gets
  // the thick 9.
  switch (static_cast<DividerStyle>(style_)) {
    case DividerStyle::thin: return 1;
    case DividerStyle::paneSplitter: return 10;
    case DividerStyle::thick: break;
  }
  return 9;
}

Rect SplitView::dividerRect(std::size_t index) const {
  NS_MAIN_THREAD_ONLY();
  const auto& panes = subviews();
  // Adding to the index avoids subtracting from an unsigned size, which would wrap with no panes.
  if (index + 1 >= panes.size()) return {};
  const Rect pane = panes[index]->frame();
  const double thickness = dividerThickness();
  const Rect b = bounds();
  // A vertical split whose first pane ends at x = 100 gets a thick divider from 100 to 109, over
  // the full height.
  return vertical_ ? Rect{pane.maxX(), b.minY(), thickness, b.height()} : Rect{b.minX(), pane.maxY(), b.width(), thickness};
}

void SplitView::drawDividerInRect(Rect rect) {
  NS_MAIN_THREAD_ONLY();
  if (auto* context = GraphicsContext::current()) context->fill(rect, dividerColor());
}

void SplitView::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  for (std::size_t i = 0; i + 1 < subviews().size(); ++i)
    objc::send<void>(objc::Value(self()), "drawDividerInRect:", dividerRect(i));
}

}  // namespace ns
