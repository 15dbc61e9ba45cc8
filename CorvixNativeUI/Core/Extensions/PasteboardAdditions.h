#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/Pasteboard.h"

// The pasteboard's plain-text string, or nothing when it holds none.
std::optional<std::string> vx_stringValue(const ns::Pasteboard& pasteboard);
// Declares the plain-text type as the only type (clearing the earlier contents) and writes the
// text; no text writes the empty text.
void vx_setStringValue(ns::Pasteboard& pasteboard, const std::optional<std::string>& text);
// The pasteboard's PNG data as an image, or nothing when it holds none or the data is no image.
objc::Ref<ns::Image> vx_pngImageValue(const ns::Pasteboard& pasteboard);
// Declares the PNG type as the only type (clearing the earlier contents) and writes the image's PNG
// data; with no image, or one without PNG data, the type stays declared with no data.
void vx_setPngImageValue(ns::Pasteboard& pasteboard, const objc::Ref<ns::Image>& image);
