#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Pasteboard.h"

// The pasteboard's plain-text string, or nothing when it holds none.
std::optional<std::string> vx_stringValue(const ns::Pasteboard& pasteboard);
// Declares the plain-text type as the only type (clearing the earlier contents) and writes the
// text; no text writes the empty text.
void vx_setStringValue(ns::Pasteboard& pasteboard, const std::optional<std::string>& text);
