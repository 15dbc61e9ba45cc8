#pragma once

#include <cstdint>

#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"

// Shakes the window sideways (a rejected entry): 4 times within 0.55 s by 3.5 % of its width.
void vx_shake(ns::Window& window);
// A negative number of shakes counts as none.
void vx_shake(ns::Window& window, std::int64_t numberOfShakes, double durationOfShake, float vigourOfShake);
bool vx_hasDarkEffectiveAppearance(const ns::Window& window);
// Commits the edit in progress and gives the focus back to what had it.
void vx_endEditingGracefully(ns::Window& window);
// The title bar's private container and view, nil where the window has none.
objc::Ref<ns::View> vx_titlebarContainerView(const ns::Window& window);
objc::Ref<ns::View> vx_titlebarView(const ns::Window& window);
// YES unless the container says otherwise; nothing raised by the private property escapes.
bool vx_drawsBottomSeparator(const ns::Window& window);
void vx_setDrawsBottomSeparator(const ns::Window& window, bool draws);
void vx_centerRelativeToParent(ns::Window& window, const ns::Window& parent);
bool vx_isInFullScreenMode(const ns::Window& window);
bool vx_toggleFullScreenSynchronously(ns::Window& window, const objc::Value& sender);
// Whether the field (or view) is what the window's first responder edits.
bool vx_isTextFieldFirstResponder(const ns::Window& window, const objc::Ref<ns::TextField>& textField);
bool vx_isTextViewFirstResponder(const ns::Window& window, const objc::Ref<ns::TextView>& textView);
objc::Ref<ns::TextField> vx_firstResponderTextField(const ns::Window& window);
objc::Ref<ns::TextView> vx_firstResponderTextView(const ns::Window& window);
