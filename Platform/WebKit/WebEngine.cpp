/*
 * Brings up GTK for web views and enforces their thread rule. start() checks the thread, then runs
 * startOnce a single time through a static; childProcessCount works on its own by reading /proc.
 */
#include "Platform/WebKit/WebEngine.h"

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Base/Fatal.h"
#include "Platform/WebKit/GLibMainContextSource.h"
#include "Platform/WebKit/WebKitErrors.h"

namespace ns {
namespace {

Result<void> startOnce() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return failure(webEngineUnavailableError("no display is set (DISPLAY is empty)"));
  // Off-screen views have no one to read them: GTK need not reach for the accessibility bus.
  ::setenv("NO_AT_BRIDGE", "1", 0);
  // gtk_init_check reports failure, where gtk_init would end the process, so the caller gets an
  // error that names the display.
  if (!gtk_init_check(nullptr, nullptr)) return failure(webEngineUnavailableError(fmt::format("cannot open the display \"{}\"", display)));
  RunLoop::main().addEventSource(std::make_shared<GLibMainContextSource>(), RunLoop::commonModes);
  return {};
}

}  // namespace

Result<void> WebEngine::start() {
  requireMainThread("starting the web engine");
  // A failure is kept as well: setting DISPLAY after a failed start does not lead to a second try.
  static const Result<void> outcome = startOnce();
  return outcome;
}

void WebEngine::requireMainThread(const char* operation) {
  if (!Thread::isMainThread()) fatal(fmt::format("WebKit: {} off the main thread", operation));
}

int WebEngine::childProcessCount() {
  const auto self = std::to_string(::getpid());
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries without a readable stat file, such as plain files in /proc or a process that has
    // just exited, are skipped.
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid …": the name may hold blanks and parentheses, so read after the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    // From "42 (a) b) S 7 1" this leaves " S 7 1", so state is S and parent is 7.
    std::istringstream rest(line.substr(close + 1));
    std::string state, parent;
    rest >> state >> parent;
    if (parent == self) ++count;
  }
  return count;
}

}  // namespace ns
