/*
 * Registers NSSecureTextField under NSTextField, with cellClass naming the secure cell's class.
 */
#include "Platform/AppKit/SecureTextField.h"

namespace ns {

OBJC_CLASS(SecureTextField, "NSSecureTextField", .alloc = objc::allocate<SecureTextField>, .superclass = "NSTextField",
           .classMethods = {{"cellClass", []() { return objc::Value(objc::getClass("NSSecureTextFieldCell")); }}});

}  // namespace ns
