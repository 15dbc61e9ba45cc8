#pragma once

#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/ObjC/Object.h"

// Runs a shell script in a terminal window brought to the front and waits until it has ended.
class VXTerminalApp final : public objc::Object {
 public:
  static constexpr double scriptedPause = 0.5;
  static constexpr double pollingInterval = 0.2;

  static objc::Ref<VXTerminalApp> make() { return std::make_shared<VXTerminalApp>(); }
  static const objc::Ref<VXTerminalApp>& shared();
  static bool canLoad();
  OBJC_OBJECT

  // How long a run waits for the script to show in its tab (30 seconds unless set): a tab closed or
  // cleared before then would otherwise keep the caller waiting for ever.
  static double scriptAppearanceTimeout();
  static void setScriptAppearanceTimeout(double seconds);

  // Types the script into the terminal, waits while it runs, then closes its tab (its window when
  // that was the only tab) and quits a terminal the run started. NO when there is no terminal.
  bool executeScript(const std::string& script, const objc::Ref<VXLogger>& logger) const;
};
