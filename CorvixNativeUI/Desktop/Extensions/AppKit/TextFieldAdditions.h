#pragma once

#include <optional>

#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/AttributedString.h"

// Remembers the selection of the field's editor, or forgets it when the field is not being edited.
void vx_storeSelectedRange(const ns::TextField& field);
// Puts the remembered selection (else the fallback) back into the field's editor, cut to the text
// the editor holds now; nothing for a field that is not selectable or not being edited.
void vx_restoreSelectedRange(const ns::TextField& field, std::optional<ns::Range> fallback = std::nullopt);
// What is remembered for the field.
std::optional<ns::Range> vx_storedSelectedRange(const ns::TextField& field);
