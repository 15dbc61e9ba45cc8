/*
 * Expands the key-code list into one class method per key, answering its constant.
 */
#include "CorvixNativeUI/Desktop/Keyboard/VXKeyCode.h"

#include "Platform/ObjC/Registration.h"

#define VX_KEY_CODE_PROPERTY(member, name, value) {name, []() { return VXKeyCode::member; }},
VX_CLASS(VXKeyCode, .classMethods = {VX_KEY_CODES(VX_KEY_CODE_PROPERTY)});
#undef VX_KEY_CODE_PROPERTY
