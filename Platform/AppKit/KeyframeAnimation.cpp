/*
 * Registers KeyframeAnimation under the name CAKeyframeAnimation, with its duration accessors and
 * the "animation" factory; the path is not among the registered methods.
 */
#include "Platform/AppKit/KeyframeAnimation.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(KeyframeAnimation, "CAKeyframeAnimation", .alloc = objc::allocate<KeyframeAnimation>,
           .instanceMethods = {
               {"duration", &KeyframeAnimation::duration},
               {"setDuration:", &KeyframeAnimation::setDuration},
           },
           .classMethods = {{"animation", &KeyframeAnimation::make}});

}  // namespace ns
