/*
 * Picks the selection-ring colour and registers the class, so that the same static method also
 * answers an Objective-C selector.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerUtils.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/ObjC/Registration.h"

OBJC_CLASS(VXColorPickerUtils, "CorvixNativeUI.VXColorPickerUtils", .alloc = ::objc::allocatorOf<VXColorPickerUtils>(),
           .classMethods = {{"selectionColorForAppearance:", &VXColorPickerUtils::selectionColorForAppearance}});

objc::Ref<ns::Color> VXColorPickerUtils::selectionColorForAppearance(const objc::Ref<ns::Appearance>& appearance) {
  // The null test comes first because the appearance is dereferenced for vx_isDark.
  return appearance && vx_isDark(*appearance) ? ns::Color::white() : ns::Color::black();
}
