#pragma once

#include <optional>

#include "Platform/AppKit/Color.h"
#include "Platform/Base/Data.h"

namespace ns {

// The platform's pasteboard type of a colour (NSPasteboardTypeColor): its keyed archive.
inline constexpr const char* PasteboardTypeColor = "com.apple.cocoa.pasteboard.color";

// Colours archive themselves (ColorArchiving.cpp): a component colour as its space and
// components, a catalog colour as its catalog and name, a pattern as its image. An archive naming
// an unknown space, the wrong number of components or an unknown catalog colour reads as nil.
// On pasteboards a colour is its archive; a pattern colour has no pasteboard form.
std::optional<Data> colorPasteboardPropertyList(const Color& color);
// The colour of a pasteboard's colour data; nothing for anything else.
objc::Ref<Color> colorFromPasteboardPropertyList(const objc::Value& propertyList);

}  // namespace ns
