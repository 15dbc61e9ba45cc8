/*
 * Decides whether a point is in a rectangle, giving an edge shared by two neighbours to just one
 * of them.
 */
#include "Platform/AppKit/View.h"

namespace ns {
namespace {

const objc::CategoryRegistration category{{
    .className = "NSView",
    .instanceMethods = {
        {"mouse:inRect:", &View::mouseInRect},
        {"focusRingType", &View::focusRingType},
        {"setFocusRingType:", &View::setFocusRingType},
    },
}};

}  // namespace

bool View::mouseInRect(Point point, Rect rect) const {
  NS_MAIN_THREAD_ONLY();
  if (point.x < rect.minX() || point.x >= rect.maxX()) return false;
  // With y from 0 to 10: flipped takes 0, unflipped 10.
  if (isFlipped()) return point.y >= rect.minY() && point.y < rect.maxY();
  return point.y > rect.minY() && point.y <= rect.maxY();
}

}  // namespace ns
