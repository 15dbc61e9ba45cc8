/*
 * Makes the shadow's offset, blur radius and colour available to Objective-C messages, with each
 * selector bound straight to the C++ accessor, so sends and direct calls share one state.
 */
#include "Platform/AppKit/Shadow.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Shadow, "NSShadow",
           .alloc = objc::allocate<Shadow>,
           .instanceMethods = {
               {"shadowOffset", &Shadow::shadowOffset},
               {"setShadowOffset:", &Shadow::setShadowOffset},
               {"shadowBlurRadius", &Shadow::shadowBlurRadius},
               {"setShadowBlurRadius:", &Shadow::setShadowBlurRadius},
               {"shadowColor", &Shadow::shadowColor},
               {"setShadowColor:", &Shadow::setShadowColor},
           });

}  // namespace ns
