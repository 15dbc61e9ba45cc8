#include "Platform/AppKit/ColorWell.h"

namespace ns {

OBJC_CLASS(ColorWell, "NSColorWell",
           .alloc = objc::allocate<ColorWell>,
           .superclass = "NSControl",
           .instanceMethods = {
               {"color", &ColorWell::color},
               {"setColor:", &ColorWell::setColor},
           });

}  // namespace ns
