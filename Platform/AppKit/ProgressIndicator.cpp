/*
 * Registers the indicator as NSProgressIndicator under NSView and computes its fitting size. Most
 * selectors go straight to the accessors; the style passes through adapters that turn the enum
 * into an integer and back.
 */
#include "Platform/AppKit/ProgressIndicator.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

using P = ProgressIndicator;

OBJC_CLASS(ProgressIndicator, "NSProgressIndicator",
           .alloc = objc::allocate<ProgressIndicator>,
           .superclass = "NSView",
           .instanceMethods = {
               {"isIndeterminate", &P::isIndeterminate},
               {"setIndeterminate:", &P::setIndeterminate},
               {"usesThreadedAnimation", &P::usesThreadedAnimation},
               {"setUsesThreadedAnimation:", &P::setUsesThreadedAnimation},
               {"minValue", &P::minValue},
               {"setMinValue:", &P::setMinValue},
               {"maxValue", &P::maxValue},
               {"setMaxValue:", &P::setMaxValue},
               {"doubleValue", &P::doubleValue},
               {"setDoubleValue:", &P::setDoubleValue},
               {"isAnimating", &P::isAnimating},
               {"startAnimation:", &P::startAnimation},
               {"stopAnimation:", &P::stopAnimation},
               {"style", [](const P& p) { return static_cast<std::uint64_t>(p.style()); }},
               {"setStyle:",
                [](P& p, std::uint64_t style) {
                  // A style other than 0 or 1 is ignored and the current one stays, so no value
                  // outside the enum is stored.
                  if (style <= 1) p.setStyle(static_cast<P::Style>(style));
                }},
               {"isDisplayedWhenStopped", &P::isDisplayedWhenStopped},
               {"setDisplayedWhenStopped:", &P::setDisplayedWhenStopped},
               {"controlSize", &P::controlSize},
               {"setControlSize:", &P::setControlSize},
               {"sizeToFit", &P::sizeToFit},
           });

void ProgressIndicator::sizeToFit() {
  NS_MAIN_THREAD_ONLY();
  // Control sizes other than mini and small take the last value, so an unknown number is treated
  // like regular.
  const double side = controlSize_ == ControlSize::mini ? 10 : controlSize_ == ControlSize::small ? 16 : 32;
  const double barHeight = controlSize_ == ControlSize::mini ? 10 : controlSize_ == ControlSize::small ? 12 : 20;
  // A small bar 200 points wide becomes 200 by 12; a small spinner becomes 16 by 16 whatever its
  // width was.
  setFrameSize(style_ == Style::spinning ? Size{side, side} : Size{frame().size.width, barHeight});
}

}  // namespace ns
