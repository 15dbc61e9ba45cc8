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
           });

}  // namespace ns
