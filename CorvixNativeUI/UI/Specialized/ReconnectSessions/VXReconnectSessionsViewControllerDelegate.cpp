/*
 * Registers the delegate protocol with the Objective-C runtime from the header's method table; the
 * includes supply the classes the header merely forward-declares.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsResult.h"
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsViewController.h"

OBJC_PROTOCOL(VXReconnectSessionsViewControllerDelegate, VX_RECONNECT_SESSIONS_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
