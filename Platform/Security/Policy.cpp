/*
 * Registers Policy with the object runtime under the name SecPolicy.
 */
#include "Platform/Security/Policy.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Policy, "SecPolicy");

}  // namespace ns
