/*
 * Registers the shared value holder with the runtime, so that messages can read and replace its
 * value.
 */
#include "Platform/ObjC/Reference.h"

#include "Platform/ObjC/Registration.h"

namespace objc {

OBJC_CLASS(Reference, "VXReference",
           .alloc = allocatorOf<Reference>(),
           .instanceMethods = {
               {"value", &Reference::value},
               {"setValue:", &Reference::setValue},
           });

}  // namespace objc
