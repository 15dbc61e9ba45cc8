// The link markup of the hyperlink label: the result is the valid UTF-8 input with exactly the first
// marker pair's six characters removed, or the input unchanged; the link lies inside it on character
// boundaries; short results are laid out narrow, asked for their link rectangles and hit tested.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CorvixNativeUI/UI/Generic/VXHyperlinkTextField.h"
#include "Platform/Foundation/UnicodeText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto url = ns::URL::withString("https://example.com/help");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto text = VXHyperlinkTextField::attributedLinkStringFromPlainString(input, url);
  const std::string& shown = text->string();

  const auto open = input.find("[[[");
  const auto close = input.find("]]]");
  const bool paired = ns::text::isValidUTF8(input) && open != std::string_view::npos &&
                      close != std::string_view::npos && close >= open + 3;
  std::size_t linkStart = 0, linkEnd = 0;
  if (paired) {
    const std::string_view prefix = input.substr(0, open);
    const std::string_view link = input.substr(open + 3, close - open - 3);
    FUZZ_CHECK(shown == std::string(prefix) + std::string(link) + std::string(input.substr(close + 3)));
    linkStart = ns::text::utf16Length(prefix);
    linkEnd = ns::text::utf16Length(std::string(prefix) + std::string(link));
  } else {
    FUZZ_CHECK(shown == input);
  }

  std::size_t links = 0;
  for (const auto& run : text->valueRuns(ns::TextStorage::linkAttribute, {0, text->length()})) {
    if (run.value.isNil()) continue;
    ++links;
    FUZZ_CHECK(paired);
    FUZZ_CHECK(run.range.location == linkStart && run.range.location + run.range.length == linkEnd);
    FUZZ_CHECK(linkEnd <= text->length());
  }
  FUZZ_CHECK(links <= 1);

  if (shown.size() <= 64) {
    const auto field = VXHyperlinkTextField::make({0, 0, 40, 200});
    field->setAttributedStringValue(text);
    for (const auto& rect : field->linkRects()) (void)field->linkAt({rect.midX(), rect.midY()});
    (void)field->linkAt({-5, -5});
    (void)field->linkAt({1e9, 1e9});
  }
  return 0;
}
