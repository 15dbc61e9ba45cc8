// Colours on pasteboards come from other processes: any bytes read as a colour never abort, and a
// colour that reads writes the same colour again.
#include <cstddef>
#include <cstdint>

#include "Platform/AppKit/ColorArchiving.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto color = ns::colorFromPasteboardPropertyList(objc::Value(ns::Data(data, size)));
  if (!color) return 0;
  const auto again = ns::colorPasteboardPropertyList(*color);
  if (color->type() == ns::Color::Type::pattern) return 0;
  FUZZ_CHECK(again.has_value());
  const auto back = ns::colorFromPasteboardPropertyList(objc::Value(*again));
  FUZZ_CHECK(back && back->isEqual(objc::Value(color)));
  return 0;
}
