/*
 * Registers the delegate protocol from the header's method list, so a new method is added there,
 * not here.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowController.h"

OBJC_PROTOCOL(VXPasswordAuthenticationWindowControllerDelegate,
              VX_PASSWORD_AUTHENTICATION_WINDOW_CONTROLLER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
