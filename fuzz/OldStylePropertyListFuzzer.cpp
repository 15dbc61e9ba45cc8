// Old-style property-list text: reading never aborts, and what is read writes back to text that
// reads to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/OldStylePropertyList.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = ns::readOldStylePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  const auto text = ns::oldStylePropertyListText(*value);
  const auto again = ns::readOldStylePropertyList(text);
  FUZZ_CHECK(again);
  FUZZ_CHECK(ns::oldStylePropertyListText(*again) == text);
  return 0;
}
