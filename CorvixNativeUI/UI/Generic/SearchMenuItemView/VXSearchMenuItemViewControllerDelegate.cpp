/*
 * Registers the delegate protocol from the header's message list, with the controller's full type
 * included.
 */
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewController.h"

OBJC_PROTOCOL(VXSearchMenuItemViewControllerDelegate, VX_SEARCH_MENU_ITEM_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
