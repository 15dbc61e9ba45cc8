/*
 * Centres a document smaller than the clip view by letting the base class constrain the proposed
 * bounds first and then replacing the origin on each axis where the bounds exceed the document.
 */
#include "CorvixNativeUI/UI/Generic/VXCenteringClipView.h"

using V = VXCenteringClipView;

VX_CLASS(VXCenteringClipView, .superclass = "NSClipView",
         .instanceMethods = {
             {"initWithFrame:", [](V& v, ns::Rect frame) { v.setFrame(frame); }},
             {"constrainBoundsRect:", &V::constrainBoundsRect},
             {"drawsBackground", &V::drawsBackground},
             {"setDrawsBackground:", &V::setDrawsBackground},
         });

ns::Rect V::constrainBoundsRect(ns::Rect proposed) const {
  NS_MAIN_THREAD_ONLY();
  ns::Rect result = ns::ClipView::constrainBoundsRect(proposed);
  const auto document = documentView();
  if (!document) return result;
  const ns::Rect d = document->frame();
  // Negative origins put the document in the middle; its own origin is not counted.
  if (result.width() > d.width()) result.origin.x = (d.width() - result.width()) * 0.5;
  // A document 100 high in bounds 300 high gets y = (100 - 300) * 0.5 = -100, which leaves 100 on
  // both sides.
  if (result.height() > d.height()) result.origin.y = (d.height() - result.height()) * 0.5;
  return result;
}
