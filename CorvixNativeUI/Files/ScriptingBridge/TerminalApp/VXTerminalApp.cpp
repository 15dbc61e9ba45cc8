/*
 * Runs one script in a terminal from start to finish on the calling thread: it activates the
 * terminal, types the script, polls the tab until it is no longer busy, then closes that tab.
 * Whether the terminal was already running decides both where the script goes and whether the
 * terminal quits at the end. The appearance timeout is shared by all runs.
 */
#include "CorvixNativeUI/Files/ScriptingBridge/TerminalApp/VXTerminalApp.h"

#include <atomic>
#include <chrono>

#include "CorvixNativeUI/Files/ScriptingBridge/TerminalApp/VXObjCTerminalApp.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ScriptingBridge/ScriptingSleep.h"

VX_CLASS(VXTerminalApp,
         .instanceMethods = {{"executeScript:logger:", &VXTerminalApp::executeScript}},
         .classMethods = {{"shared", &VXTerminalApp::shared}, {"canLoad", &VXTerminalApp::canLoad}});

namespace {

// In seconds. Atomic, because one thread may set it while another is inside a run; a run reads it
// once, when it computes its deadline.
std::atomic<double> appearanceTimeout{30.0};

// Closes the run's own tab, or its window when the tab is the window's only one; another window
// that happens to show the same text (the user's, another run's) keeps its work.
void closeTab(ns::TerminalApplication& terminal, const std::shared_ptr<ns::TerminalTab>& ran) {
  for (const auto& window : terminal.windows()) {
    const auto tabs = window->tabs();
    for (const auto& tab : tabs) {
      if (!tab->isSameTab(*ran)) continue;
      if (tabs.size() == 1)
        window->close();
      else
        tab->close();
      return;
    }
  }
}

}  // namespace

const objc::Ref<VXTerminalApp>& VXTerminalApp::shared() {
  static const objc::Ref<VXTerminalApp> instance = make();
  return instance;
}

bool VXTerminalApp::canLoad() { return VXObjCTerminalApp::canLoadTerminalApp(); }

double VXTerminalApp::scriptAppearanceTimeout() { return appearanceTimeout; }
void VXTerminalApp::setScriptAppearanceTimeout(double seconds) { appearanceTimeout = seconds; }

bool VXTerminalApp::executeScript(const std::string& script, const objc::Ref<VXLogger>& logger) const {
  const auto terminal = VXObjCTerminalApp::terminalApp();
  if (!terminal) return false;
  const auto log = [&](const char* message) {
    if (logger) logger->log(message, VXLogLevel::verbose, VXLogCategory::tasksManager(), "");
  };

  // Must be read before activate(), after which a terminal that was down counts as running too.
  const bool wasRunning = terminal->isRunning();
  log("Activating Terminal.app");
  terminal->activate();
  std::shared_ptr<ns::TerminalWindow> target;
  // A terminal started by this run takes the script in its first window; otherwise the target
  // stays null, which keeps the script out of the user's windows.
  if (!wasRunning) {
    const auto windows = terminal->windows();
    if (!windows.empty()) target = windows.front();
  }

  log("Executing script in Terminal.app");
  const auto tab = terminal->doScript(script, target);
  log("Waiting for Terminal.app");
  ns::scriptingSleep(scriptedPause);

  if (tab) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(appearanceTimeout.load());
    // A tab that is not busy may simply not have begun, so busy() is consulted only once the
    // script's text shows in the history or the deadline has passed.
    while (tab->history().find(script) == std::string::npos && std::chrono::steady_clock::now() < deadline)
      ns::scriptingSleep(pollingInterval);
    log("Terminal.app tab is executing script, waiting for exit");
    while (tab->busy()) ns::scriptingSleep(pollingInterval);
  } else {
    log("Terminal.app tab is executing script, waiting for exit");
  }

  log("Terminal.app script has exited, closing tab or app");
  if (tab) closeTab(*terminal, tab);
  if (!wasRunning) terminal->quit();
  return true;
}
