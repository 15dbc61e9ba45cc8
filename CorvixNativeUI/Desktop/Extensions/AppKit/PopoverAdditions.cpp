/*
 * Lets a popover tell whether it shows dark, by message or by direct call, by applying vx_isDark
 * to its effective appearance, which is dereferenced without a null check.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/PopoverAdditions.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSPopover",
    .instanceMethods = {{"vx_hasDarkEffectiveAppearance",
                         [](const ns::Popover& self) { return vx_hasDarkEffectiveAppearance(self); }}},
}};

}  // namespace

bool vx_hasDarkEffectiveAppearance(const ns::Popover& popover) { return vx_isDark(*popover.effectiveAppearance()); }
