/*
 * Scrolls by moving the bounds origin over a document view that is simply the first subview. A
 * scroll request passes through constrainBoundsRect, which a subclass may override, before the
 * origin is set. A table document is then tiled, after the move, so that it works from the new
 * origin.
 */
#include "Platform/AppKit/ClipView.h"

#include <algorithm>

#include "Platform/AppKit/TableView.h"

namespace ns {

OBJC_CLASS(ClipView, "NSClipView", .alloc = objc::allocate<ClipView>, .superclass = "NSView",
           .instanceMethods = {
               {"documentView", &ClipView::documentView},
               {"setDocumentView:", &ClipView::setDocumentView},
               {"scrollToPoint:", &ClipView::scrollToPoint},
               {"documentVisibleRect", &ClipView::documentVisibleRect},
               {"constrainBoundsRect:", &ClipView::constrainBoundsRect},
               {"drawsBackground", &ClipView::drawsBackground},
               {"setDrawsBackground:", &ClipView::setDrawsBackground},
           });

objc::Ref<View> ClipView::documentView() const {
  NS_MAIN_THREAD_ONLY();
  return subviews().empty() ? nullptr : subviews().front();
}

void ClipView::setDocumentView(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  setSubviews(view ? std::vector{view} : std::vector<objc::Ref<View>>{});
  // The old scroll position belonged to the previous document, so the origin returns to zero.
  setBoundsOrigin({});
}

void ClipView::scrollToPoint(Point point) {
  NS_MAIN_THREAD_ONLY();
  setBoundsOrigin(constrainBoundsRect({point, bounds().size}).origin);
  // A table shows the rows now in sight.
  if (const auto table = std::dynamic_pointer_cast<TableView>(documentView())) table->tile();
}

Rect ClipView::constrainBoundsRect(Rect proposed) const {
  NS_MAIN_THREAD_ONLY();
  const auto document = documentView();
  const Rect area = document ? document->frame() : Rect{};
  // The outer max keeps the upper limit from falling below the lower, which std::clamp requires: a
  // document from 0 to 300 under a height of 100 allows origins up to 200, one only 60 high allows
  // just 0.
  const double maxX = std::max(area.minX(), area.maxX() - proposed.width());
  const double maxY = std::max(area.minY(), area.maxY() - proposed.height());
  return {std::clamp(proposed.minX(), area.minX(), maxX), std::clamp(proposed.minY(), area.minY(), maxY),
          proposed.width(), proposed.height()};
}

Rect ClipView::documentVisibleRect() const {
  NS_MAIN_THREAD_ONLY();
  const auto document = documentView();
  if (!document) return {};
  // The shift measures the result from the document frame's own origin.
  return bounds().intersection(document->frame()).offsetBy(-document->frame().origin.x, -document->frame().origin.y);
}

}  // namespace ns
