/*
 * Registers the size and pixel accessors for NSImageRep; the pixel counts are virtual, so calls
 * reach the subclass.
 */
#include "Platform/AppKit/ImageRep.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ImageRep, "NSImageRep",
         .instanceMethods = {
              {"size", &ImageRep::size},
              {"setSize:", &ImageRep::setSize},
              {"pixelsWide", &ImageRep::pixelsWide},
              {"pixelsHigh", &ImageRep::pixelsHigh},
          });

}  // namespace ns
