/*
 * Registers each modifier mask as a class property, expanding the header's list so that the names
 * and members stay in step.
 */
#include "CorvixNativeUI/Desktop/Keyboard/VXModifierKeyMaskForCreatingCocoaKeyEvents.h"

#include "Platform/ObjC/Registration.h"

#define VX_MODIFIER_KEY_MASK_PROPERTY(member, name, value) \
  {name, []() { return VXModifierKeyMaskForCreatingCocoaKeyEvents::member; }},
VX_CLASS(VXModifierKeyMaskForCreatingCocoaKeyEvents,
         .classMethods = {VX_MODIFIER_KEY_MASKS(VX_MODIFIER_KEY_MASK_PROPERTY)});
#undef VX_MODIFIER_KEY_MASK_PROPERTY
