/*
 * Passes the delegate's method list to the protocol macro with its strict reading of Boolean
 * answers.
 */
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarViewController.h"

OBJC_PROTOCOL(VXTabBarViewControllerDelegate, VX_TAB_BAR_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              VXTabBarViewControllerDelegateForeignAnswers);
