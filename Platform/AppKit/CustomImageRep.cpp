/*
 * Registers the class with its plain init unavailable; the constructor keeps the flip flag and
 * handler and passes the size to the base class.
 */
#include "Platform/AppKit/CustomImageRep.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(CustomImageRep, "NSCustomImageRep",
           .superclass = "NSImageRep",
           .instanceMethods = {objc::unavailableInit(), {"isFlipped", &CustomImageRep::isFlipped}});

CustomImageRep::CustomImageRep(Size size, bool flipped, DrawingHandler handler)
    : flipped_(flipped), handler_(std::move(handler)) {
  setSize(size);
}

}  // namespace ns
