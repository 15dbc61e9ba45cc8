// String tables: parsing never aborts, and every key and value it gives is well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/StringsFile.h"
#include "Platform/Foundation/UnicodeText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = ns::StringsFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!table) return 0;
  for (const auto& [key, value] : *table) FUZZ_CHECK(ns::text::isValidUTF8(key) && ns::text::isValidUTF8(value));
  return 0;
}
