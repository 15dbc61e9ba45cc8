// Process status lines: any bytes parse or are refused without aborting; identifiers are never
// negative; and whatever a command name holds, the fields after it are the ones read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CorvixNativeUI/Files/Process/RunningApplication/ProcessStat.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto parsed = parseProcessStat(text)) FUZZ_CHECK(parsed->parent >= 0 && parsed->group >= 0);
  const auto named = parseProcessStat("7 (" + text + ") S 2 3 3 0 -1");
  FUZZ_CHECK(named && named->parent == 2 && named->group == 3);
  return 0;
}
