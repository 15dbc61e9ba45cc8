/*
 * Shortens text that is too wide to its longest fitting prefix plus an ellipsis, measured on one
 * unwrapped line through TextLayout. Cuts fall between grapheme clusters, so combined characters
 * stay whole. If no prefix fits, the ellipsis alone is returned, even when it is wider than the
 * limit.
 */
#include "Platform/AppKit/TextTruncation.h"

#include "Platform/AppKit/TextLayout.h"
#include "Platform/Foundation/UnicodeText.h"

namespace ns {

std::string truncatingTail(std::string_view text, const objc::Ref<Font>& font, double width) {
  static constexpr std::string_view ellipsis = "\u2026";
  const auto fits = [&](std::string_view candidate) {
    return TextLayout::size(candidate, font, std::nullopt).width <= width;
  };
  if (fits(text)) return std::string(text);
  const auto characters = text::graphemeClusters(text);
  // The widths grow with the prefix, so the longest fitting one is found by halving.
  std::size_t low = 0, high = characters.size();
  const auto prefix = [&](std::size_t count) {
    const std::size_t end = count == 0 ? 0 : std::size_t(characters[count - 1].data() + characters[count - 1].size() - text.data());
    return std::string(text.substr(0, end)) + std::string(ellipsis);
  };
  while (low < high) {
    // Rounding up makes progress certain: with low 0 and high 1, middle is 1, while rounding down
    // would repeat 0 for ever.
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(prefix(middle)))
      low = middle;
    else
      high = middle - 1;
  }
  return prefix(low);
}

}  // namespace ns
