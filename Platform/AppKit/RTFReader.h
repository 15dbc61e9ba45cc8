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

// The character attributes of a run as the source gives them.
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

// Reads RTF source: the text with its character attributes under the platform's keys: "NSFont" (the
// run's font, the system font at the run's size when the machine lacks it), "NSColor", and
// "NSUnderline" and "NSStrikethrough" when on. Nothing when the data is not RTF.
objc::Ref<AttributedString> readRTF(const Data& rtf);

}  // namespace ns
