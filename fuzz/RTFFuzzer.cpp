// RTF: reading never aborts, memory follows the size of the input (scripts/fuzz.sh runs this
// target under an RSS limit), and the runs cover the text exactly.
#include <cstddef>
#include <cstdint>

#include "Platform/AppKit/RTFReader.h"
#include "Platform/Foundation/UnicodeText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = ns::readRTF(ns::Data(data, size));
  if (!text) return 0;
  FUZZ_CHECK(ns::text::isValidUTF8(text->string()));
  std::size_t covered = 0;
  for (const auto& run : text->attributeRuns()) {
    FUZZ_CHECK(run.range.location == covered);
    covered += run.range.length;
  }
  FUZZ_CHECK(covered == ns::text::utf16Length(text->string()));
  return 0;
}
