#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Base/Data.h"

namespace ns {

struct TextColor {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const TextColor&, const TextColor&) = default;
};

// The character attributes a run of text carries.
struct TextAttributes {
  std::string fontName;  // empty: the default font
  double fontSize = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  std::optional<TextColor> foregroundColor;
  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// The attributes of a run as the attributed string keeps them: "NSFontName" (when set), "NSFontSize",
// "NSBold", "NSItalic", "NSUnderline", "NSStrikethrough" (each only when on) and "NSColor" ("#RRGGBB").
objc::Dictionary attributeDictionary(const TextAttributes& attributes);
TextAttributes textAttributes(const objc::Dictionary& attributes);

// Reads RTF source: the text with its character attributes. Nothing when the data is not RTF.
objc::Ref<AttributedString> readRTF(const Data& rtf);

}  // namespace ns
