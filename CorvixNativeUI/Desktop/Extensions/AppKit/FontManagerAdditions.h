#pragma once

#include "Platform/AppKit/FontManager.h"
#include "Platform/ObjC/Value.h"

// The font manager's delegate, read and written through its "delegate" and "setDelegate:"
// messages.
objc::Value vx_delegate(const ns::FontManager& manager);
void vx_setDelegate(ns::FontManager& manager, const objc::Value& delegate);
// Sends the delegate (as "vx_delegate" answers it) "changeFont:" with the manager when it answers
// that; whether it was sent.
bool vx_forwardChangeFontToDelegateIfPossible(ns::FontManager& manager);
