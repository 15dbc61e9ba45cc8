/*
 * Escapes UTF-8 text byte by byte for the inside of a quoted JavaScript literal; the caller
 * supplies the quotes.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/JavaScriptString.h"

#include <fmt/format.h>

namespace plugingallery {

std::string javaScriptStringContents(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\'': out += "\\'"; continue;
      case '"': out += "\\\""; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      default: break;
    }
    // U+2028 and U+2029 end a line inside a literal too.
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // Both characters take three bytes, E2 80 A8 or E2 80 A9, so two more are skipped besides
      // the loop's own step.
      i += 2;
      continue;
    }
    if (c < 0x20 || c == 0x7F)
      out += fmt::format("\\u{:04X}", c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

}  // namespace plugingallery
