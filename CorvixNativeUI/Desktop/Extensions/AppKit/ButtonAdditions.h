#pragma once

#include "Platform/AppKit/Button.h"

// The button answers Escape (U+001B) or Return (U+000D); its modifier mask stays as it is.
void vx_setEscapeAsKeyEquivalent(ns::Button& button);
void vx_setReturnAsKeyEquivalent(ns::Button& button);
