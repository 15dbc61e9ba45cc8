#pragma once

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// Key equivalents (NSWindow's performKeyEquivalent:): a visible, enabled button of the window
// whose key equivalent and modifiers match the key press clicks itself. Whether one did.
bool performKeyEquivalent(Window& window, const Event& event);

// A key press as a window takes it: its key equivalents first, then its first responder (where
// an Escape nobody answers becomes cancelOperation: up the chain).
void sendKeyDown(Window& window, const objc::Ref<Event>& event);

}  // namespace ns
