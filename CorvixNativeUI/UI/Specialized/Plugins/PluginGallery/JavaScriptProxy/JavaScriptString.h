#pragma once

#include <string>
#include <string_view>

namespace plugingallery {

// The text as the inside of a JavaScript string literal in either quotes: backslash, both quotes,
// CR, LF, U+2028, U+2029 and the other control characters escaped, everything else as it stands.
std::string javaScriptStringContents(std::string_view text);

}  // namespace plugingallery
