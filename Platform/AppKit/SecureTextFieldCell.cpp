#include "Platform/AppKit/SecureTextFieldCell.h"

namespace ns {

OBJC_CLASS(SecureTextFieldCell, "NSSecureTextFieldCell",
           .alloc = objc::allocate<SecureTextFieldCell>,
           .superclass = "NSTextFieldCell",
           .instanceMethods = {
               {"echosBullets", &SecureTextFieldCell::echosBullets},
               {"setEchosBullets:", &SecureTextFieldCell::setEchosBullets},
           });

}  // namespace ns
