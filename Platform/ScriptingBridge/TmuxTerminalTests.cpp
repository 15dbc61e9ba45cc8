/*
 * Feeds literal stat lines to the parser behind TmuxTab::busy, so neither tmux nor a live process
 * is needed.
 */
#include "Platform/ScriptingBridge/TmuxTerminal.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(TmuxTerminalTests, AShellIsBusyWhileAnotherProcessGroupHoldsItsTerminal) {
  // An empty optional means the line must be refused, which is distinct from false, a parsed line
  // without a foreground job.
  struct Case {
    std::string_view stat;
    std::optional<bool> busy;
  };
  const Case cases[] = {
      {"4242 (bash) S 4241 4242 4242 34816 4242 4194560 0 0", false},  // at its prompt
      {"4242 (bash) S 4241 4242 4242 34816 4250 4194560 0 0", true},   // a job in the foreground
      {"4242 (my (odd) shell) S 1 4242 4242 0 -1 0", false},           // no terminal
      {"4242 (bash) S 4241 4242", std::nullopt},
      {"4242 (bash) S 4241 x 4242 34816 4250", std::nullopt},
      {"no brackets", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TmuxTerminal::statShowsForegroundJob(c.stat), c.busy) << c.stat;
}

}  // namespace
}  // namespace ns
