#pragma once

#include <string>
#include <string_view>

#include "Platform/AppKit/Font.h"

namespace ns {

// The text as one line of at most the width in the font: whole when it fits, else its longest
// leading run of whole characters followed by "…" that does (the ellipsis alone at the least).
std::string truncatingTail(std::string_view text, const objc::Ref<Font>& font, double width);

}  // namespace ns
