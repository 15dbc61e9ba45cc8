#pragma once

#include <cstdint>
#include <limits>

#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Notification.h"

// The platform's "no index".
inline constexpr std::int64_t NSNotFound = std::numeric_limits<std::int64_t>::max();

// The index of the nearest item after (or before) the start that is visible and enabled, without
// wrapping around; NSNotFound when there is none or the start is not an item's index.
std::int64_t vx_indexOfNextSelectableItem(const ns::Menu& menu, std::int64_t start, bool searchForward);
// Sends the menu "highlightItem:" with the item when it answers that; otherwise does nothing.
void vx_highlightItem(ns::Menu& menu, const objc::Ref<ns::MenuItem>& item);
// Removes the items from the last to the first, the first one too only when asked.
void vx_removeAllItemsReverse(ns::Menu& menu, bool removingFirstItem);
// Pops the menu up as a context menu at the view's origin, in the font (the menu font when none);
// returns once it closed.
void vx_popupContextMenu(ns::Menu& menu, const objc::Ref<ns::View>& view, const objc::Ref<ns::Font>& font = nullptr);

// The menu whose tracking began last and has not ended, while tracking is observed; held weakly.
// Main thread only.
objc::Ref<ns::Menu> vx_activeMenu();
// Whether the begin- and end-of-tracking notifications of every menu are observed.
bool vx_isTrackingActiveMenu();
void vx_setTrackingActiveMenu(bool tracking);
// The handlers of those notifications.
void vx_menuDidBeginTracking(const ns::Notification& notification);
void vx_menuDidEndTracking(const ns::Notification& notification);
