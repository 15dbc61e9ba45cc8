/*
 * Offers the keyboard search for a text both as a native function and as an NSString selector,
 * each ending in VXKeyboardUtils::keyCodeForCharacter.
 */
#include "CorvixNativeUI/Desktop/Keyboard/StringKeyCodeAdditions.h"

#include "CorvixNativeUI/Desktop/Keyboard/VXKeyboardUtils.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSString",
    .instanceMethods = {
        {"vx_keyCode", [](const std::string& self) { return vx_keyCode(self); }},
    },
}};

}  // namespace

objc::Ref<VXKeyCodeWithModifierFlags> vx_keyCode(std::string_view text) {
  return VXKeyboardUtils::keyCodeForCharacter(text);
}
