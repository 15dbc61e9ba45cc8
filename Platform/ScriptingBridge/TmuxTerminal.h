#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ScriptingBridge/TerminalApplication.h"

namespace ns {

// A terminal application on tmux: a server of our own on the socket "terminal" in
// $XDG_RUNTIME_DIR/corvix/ (mode 0700), each of its sessions shown in a window of the desktop's
// terminal emulator (x-terminal-emulator). A window is a session, a tab one of its windows.
class TmuxTerminal final : public TerminalApplication {
 public:
  // None without tmux, the terminal emulator, a display, or a private runtime folder.
  static objc::Ref<TmuxTerminal> open();

  explicit TmuxTerminal(std::string socketPath) : socketPath_(std::move(socketPath)) {}

  const std::string& socketPath() const { return socketPath_; }

  bool isRunning() const override;
  void activate() override;
  std::vector<std::shared_ptr<TerminalWindow>> windows() const override;
  std::shared_ptr<TerminalTab> doScript(const std::string& script,
                                        const std::shared_ptr<TerminalWindow>& window) override;
  void quit() override;

  // Runs tmux on the server's socket; its output when it succeeded.
  std::optional<std::string> tmux(std::vector<std::string> arguments) const;

  // From a process's "stat" line: whether its terminal's foreground process group is another than
  // its own (it waits for a job); none for a line that does not parse.
  static std::optional<bool> statShowsForegroundJob(std::string_view stat);

 private:
  // A new session shown in an emulator window; its identifier.
  std::optional<std::string> newWindow();

  std::string socketPath_;
};

}  // namespace ns
