/*
 * Registers the swatch view with the Objective-C runtime as a subclass of NSView.
 */
#include "Platform/AppKit/ColorSwatch.h"

namespace ns {

OBJC_CLASS(ColorSwatch, "NSColorSwatch", .alloc = objc::allocate<ColorSwatch>, .superclass = "NSView",
           .instanceMethods = {{"updateSwatch", &ColorSwatch::updateSwatch}});

}  // namespace ns
