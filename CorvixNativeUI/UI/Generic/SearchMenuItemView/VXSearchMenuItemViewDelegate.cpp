/*
 * Defines the Objective-C protocol through which a search item's view reports a window change.
 */
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewDelegate.h"

#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemView.h"

OBJC_PROTOCOL(VXSearchMenuItemViewDelegate, VX_SEARCH_MENU_ITEM_VIEW_DELEGATE_PROTOCOL, objc::ForeignAnswers);
