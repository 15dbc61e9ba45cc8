/*
 * Registers the delegate protocol with the Objective-C runtime; the controller's full type is
 * included for the protocol's arguments.
 */
#include "CorvixNativeUI/UI/Specialized/DisconnectedConnection/VXDisconnectedConnectionViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/DisconnectedConnection/VXDisconnectedConnectionViewController.h"

OBJC_PROTOCOL(VXDisconnectedConnectionViewControllerDelegate, VX_DISCONNECTED_CONNECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
