/*
 * Registers Layer under the name CALayer, so that messages reach the same accessors as C++ calls.
 * A colour set by message is therefore also resolved at once, and a null one clears the stored
 * colour.
 */
#include "Platform/AppKit/Layer.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Layer, "CALayer",
           .alloc = objc::allocate<Layer>,
           .instanceMethods = {
               {"cornerRadius", &Layer::cornerRadius},
               {"setCornerRadius:", &Layer::setCornerRadius},
               {"borderWidth", &Layer::borderWidth},
               {"setBorderWidth:", &Layer::setBorderWidth},
               {"borderColor", &Layer::borderColor},
               {"setBorderColor:", &Layer::setBorderColor},
               {"backgroundColor", &Layer::backgroundColor},
               {"setBackgroundColor:", &Layer::setBackgroundColor},
           });

}  // namespace ns
