#pragma once

#include <cstdint>
#include <functional>

#include "Platform/AppKit/Alert.h"

// An alert shown over one view instead of a whole window: it blocks only that view, on a veil,
// until one of its buttons is pressed.

// Shows the alert over the view and returns at once; the block gets the pressed button's response
// (1000 for the first) on the main thread. When the view's window is visible the last button
// becomes first responder. A nil view, or an alert already shown over a view, raises
// NSInvalidArgumentException and changes nothing.
void vx_beginSheetModalForView(const objc::Ref<ns::Alert>& alert, const objc::Ref<ns::View>& view,
                               std::function<void(std::int64_t)> completionHandler);
// What the alert's buttons do while it is shown over a view: take the overlay away and report the
// sender's tag. Nothing happens for an alert that is not shown so.
void vx_dismissAlertWithClickedButton(const objc::Ref<ns::Alert>& alert, const objc::Value& sender);

// Whether the view carries such an alert.
bool vx_isAlertAttached(const ns::View& view);
void vx_setIsAlertAttached(ns::View& view, bool attached);
