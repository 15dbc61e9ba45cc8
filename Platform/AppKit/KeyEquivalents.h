#pragma once

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// Key equivalents (NSWindow's performKeyEquivalent:): the window's visible views in turn, each
// before its subviews; a visible, enabled button whose key equivalent and modifiers match the key
// press clicks itself, and a view whose class answers performKeyEquivalent: is asked. Whether one
// took it.
bool performKeyEquivalent(Window& window, const Event& event);

// A key press as a window takes it: its key equivalents first, then its first responder (where
// an Escape nobody answers becomes cancelOperation: up the chain).
void sendKeyDown(Window& window, const objc::Ref<Event>& event);

}  // namespace ns
