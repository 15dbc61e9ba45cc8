#pragma once

#include <cstdint>
#include <functional>

#include "Platform/AppKit/Alert.h"

// Shows the alert in a popover next to the rectangle of the view and returns at once; the block
// gets the pressed button's response (1000 for the first) on the main thread.
void vx_showAsPopover(const objc::Ref<ns::Alert>& alert, ns::Rect rect, const objc::Ref<ns::View>& view,
                      std::uint64_t preferredEdge, std::function<void(std::int64_t)> completionHandler);
