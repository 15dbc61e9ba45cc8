#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Font.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

namespace ns {

// Colours and fonts in a cell's archive, as plain values: a colour by its space and components or
// its catalog and name, a font by its name and size. A pattern colour is left out; what cannot be
// read back (a space or face not known here, a malformed entry) reads as nothing.
namespace CellArchiving {

void encodeColor(KeyedArchiver& coder, const objc::Ref<Color>& color, const std::string& key);
objc::Ref<Color> decodeColor(KeyedUnarchiver& coder, const std::string& key);
void encodeFont(KeyedArchiver& coder, const objc::Ref<Font>& font, const std::string& key);
objc::Ref<Font> decodeFont(KeyedUnarchiver& coder, const std::string& key);
// A text under the key; nothing when there is none or the value is no text.
std::optional<std::string> decodeString(KeyedUnarchiver& coder, const std::string& key);

}  // namespace CellArchiving
}  // namespace ns
