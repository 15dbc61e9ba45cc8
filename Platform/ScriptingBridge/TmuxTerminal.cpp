/*
 * Drives a terminal through tmux commands, each run as a child process on one socket. Tabs and
 * windows keep only a tmux identifier and a shared reference to the TmuxTerminal, and ask the
 * server afresh on each call, so one that has gone yields empty results. To run a script, doScript
 * picks or creates a session, resolves its current window and types into it. The TmuxTerminal must
 * itself be owned by a shared_ptr, because it passes out references to itself.
 */
#include "Platform/ScriptingBridge/TmuxTerminal.h"

#include <X11/Xlib.h>
#include <glib.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/ChildProcess.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/Task.h"
#include "Platform/IPC/SocketFolder.h"

namespace ns {

namespace {

constexpr const char* emulator = "x-terminal-emulator";

bool onPath(const char* program) {
  gchar* found = g_find_program_in_path(program);
  g_free(found);
  return found != nullptr;
}

// The null name makes Xlib use DISPLAY; the connection is only a probe and is closed at once.
bool displayOpens() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

// Drops empty lines, so "@1\n\n@4\n" gives "@1" and "@4".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// A failed command and one without output both give an empty string, so callers need a single
// test.
std::string firstLine(const std::optional<std::string>& output) {
  if (!output) return {};
  const auto lines = linesOf(*output);
  return lines.empty() ? std::string() : lines.front();
}

class TmuxTab final : public TerminalTab {
 public:
  TmuxTab(std::shared_ptr<const TmuxTerminal> terminal, std::string id)
      : terminal_(std::move(terminal)), id_(std::move(id)) {}

  std::string history() const override {
    // Starts at the beginning of the scrollback and joins wrapped lines, so the text does not
    // depend on the window's width. A failed command reads as an empty history.
    return terminal_->tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", id_}).value_or("");
  }

  // Asks tmux for the process that the pane started, then reads from /proc which process group
  // holds its terminal. Whatever cannot be determined counts as not busy: a vanished process
  // leaves the line empty, and an empty line does not parse.
  bool busy() const override {
    const std::string pid = firstLine(terminal_->tmux({"display-message", "-p", "-t", id_, "#{pane_pid}"}));
    // The text becomes part of a path, so only plain digits are accepted.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return false;
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    return TmuxTerminal::statShowsForegroundJob(stat).value_or(false);
  }

  void close() override { terminal_->tmux({"kill-window", "-t", id_}); }

  bool isSameTab(const TerminalTab& other) const override {
    const auto* tab = dynamic_cast<const TmuxTab*>(&other);
    // Window identifiers are unique only within one server, hence the comparison of sockets as
    // well.
    return tab && tab->id_ == id_ && tab->terminal_->socketPath() == terminal_->socketPath();
  }

 private:
  std::shared_ptr<const TmuxTerminal> terminal_;
  std::string id_;
};

class TmuxWindow final : public TerminalWindow {
 public:
  TmuxWindow(std::shared_ptr<const TmuxTerminal> terminal, std::string session)
      : terminal_(std::move(terminal)), session_(std::move(session)) {}

  const std::string& session() const { return session_; }

  std::vector<std::shared_ptr<TerminalTab>> tabs() const override {
    std::vector<std::shared_ptr<TerminalTab>> tabs;
    const auto output = terminal_->tmux({"list-windows", "-t", session_, "-F", "#{window_id}"});
    for (auto& id : linesOf(output.value_or(""))) tabs.push_back(std::make_shared<TmuxTab>(terminal_, std::move(id)));
    return tabs;
  }

  void close() override { terminal_->tmux({"kill-session", "-t", session_}); }

 private:
  std::shared_ptr<const TmuxTerminal> terminal_;
  std::string session_;
};

}  // namespace

// Checks the prerequisites but starts no server; the first new session does that.
objc::Ref<TmuxTerminal> TmuxTerminal::open() {
  if (!onPath("tmux") || !onPath(emulator) || !displayOpens()) return nullptr;
  // The user's private socket folder, which nobody else can enter.
  const auto folder = ipc::socketFolder();
  if (!folder) return nullptr;
  return std::make_shared<TmuxTerminal>(*folder + "/terminal");
}

// Success without output is an engaged optional holding an empty string, as after send-keys, so
// callers that only need success must test the optional and not its text.
std::optional<std::string> TmuxTerminal::tmux(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {"tmux", "-S", socketPath_});
  auto result = runChildProcess(arguments);
  if (!result || result->exitStatus != 0) return std::nullopt;
  return std::move(result->standardOutput);
}

// Listing sessions fails when no server answers on the socket.
bool TmuxTerminal::isRunning() const { return tmux({"list-sessions"}).has_value(); }

void TmuxTerminal::activate() {
  if (!isRunning()) newWindow();
}

std::vector<std::shared_ptr<TerminalWindow>> TmuxTerminal::windows() const {
  std::vector<std::shared_ptr<TerminalWindow>> windows;
  // Shared ownership keeps the TmuxTerminal alive for as long as a window or tab made from it.
  const auto self = std::static_pointer_cast<const TmuxTerminal>(shared_from_this());
  for (auto& session : linesOf(tmux({"list-sessions", "-F", "#{session_id}"}).value_or("")))
    windows.push_back(std::make_shared<TmuxWindow>(self, std::move(session)));
  return windows;
}

// A null window, or one of another implementation, leads to a new session. The script is sent with
// -l so that text such as "Enter" is typed and not read as a key name, and -- lets it begin with a
// dash. The real Enter key therefore needs a command of its own.
std::shared_ptr<TerminalTab> TmuxTerminal::doScript(const std::string& script,
                                                    const std::shared_ptr<TerminalWindow>& window) {
  const auto* target = dynamic_cast<const TmuxWindow*>(window.get());
  const auto session = target ? std::optional(target->session()) : newWindow();
  if (!session) return nullptr;
  // Pins the session's current window by identifier, so that the text and the Enter reach the same
  // tab even if the user switches between the two commands.
  const std::string tab = firstLine(tmux({"display-message", "-p", "-t", *session, "#{window_id}"}));
  if (tab.empty()) return nullptr;
  // Typed into the tab's shell, which runs it: running the script is the job.
  if (!tmux({"send-keys", "-t", tab, "-l", "--", script}) || !tmux({"send-keys", "-t", tab, "Enter"}))
    return nullptr;
  return std::make_shared<TmuxTab>(std::static_pointer_cast<const TmuxTerminal>(shared_from_this()), tab);
}

// Ends every session on this socket; tmux servers on other sockets are untouched.
void TmuxTerminal::quit() { tmux({"kill-server"}); }

std::optional<std::string> TmuxTerminal::newWindow() {
  // Created detached, since this process has no terminal to attach. The session exists before the
  // emulator shows it, so it can take keys before its window appears.
  const std::string session = firstLine(tmux({"new-session", "-d", "-P", "-F", "#{session_id}"}));
  if (session.empty()) return std::nullopt;
  // The emulator shows the session; inside another tmux it must not think itself nested.
  auto environment = ProcessInfo::processInfo().environment();
  environment.erase("TMUX");
  environment.erase("TMUX_PANE");
  Task::launch({.executable = emulator,
                .searchPath = true,
                .arguments = {"-e", "tmux", "-S", socketPath_, "attach-session", "-t", session},
                .environment = std::move(environment),
                .discardStandardInput = true,
                .standardOutput = TaskStream::discard,
                .standardError = TaskStream::discard});
  return session;
}

// Searches for the last bracket because a name may contain some: in "4242 (my (odd) shell) S 1"
// the fields begin at S.
std::optional<bool> TmuxTerminal::statShowsForegroundJob(std::string_view stat) {
  // "pid (name) state ppid pgrp session tty_nr tpgid …"; the name may hold spaces and brackets.
  const auto end = stat.rfind(')');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view rest = stat.substr(end + 1);
  // Slots 0 to 5 are state, ppid, pgrp, session, tty_nr and tpgid; slot 0 is a letter and is
  // skipped without being parsed.
  long long fields[6] = {};
  for (int index = 0; index < 6; ++index) {
    // Clamping to the size turns "not found" into the end of the line, so a line that is too short
    // gives length 0 and no answer.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    const std::size_t length = std::min(rest.find(' '), rest.size());
    if (length == 0) return std::nullopt;
    if (index > 0) {
      const auto [next, error] = std::from_chars(rest.data(), rest.data() + length, fields[index]);
      // The whole token must be a number: "x" and "42a" are both rejected.
      if (error != std::errc() || next != rest.data() + length) return std::nullopt;
    }
    rest.remove_prefix(length);
  }
  const long long processGroup = fields[2], foregroundGroup = fields[5];
  // Group 4242 with foreground group 4250 is busy, and with 4242 it is idle. A process without a
  // terminal has -1 and counts as idle.
  return foregroundGroup > 0 && foregroundGroup != processGroup;
}

}  // namespace ns
