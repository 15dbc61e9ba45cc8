// A terminal shell's status line: any bytes answer or are refused without aborting, and whatever
// the command name holds, the fields after it are the ones read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/ScriptingBridge/TmuxTerminal.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)ns::TmuxTerminal::statShowsForegroundJob(text);
  FUZZ_CHECK(ns::TmuxTerminal::statShowsForegroundJob("7 (" + text + ") S 2 3 3 0 9") == true);
  FUZZ_CHECK(ns::TmuxTerminal::statShowsForegroundJob("7 (" + text + ") S 2 3 3 0 3") == false);
  return 0;
}
