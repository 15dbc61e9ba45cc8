#pragma once

#include <string>

#include "Platform/ObjC/Error.h"

namespace ns {

// The process's web engine (WebKitGTK on GTK 3). It starts on first use, on the main thread: GTK
// opens the display named by DISPLAY and the main run loop starts serving GLib's main context in
// its common modes, so pages progress whenever the main loop runs.
class WebEngine {
 public:
  // Starts the engine once; later calls give the first outcome. A failure names its cause.
  static Result<void> start();
  static bool isAvailable() { return start().has_value(); }
  // Web views live on the main thread; any other caller is a programming error.
  static void requireMainThread(const char* operation);
  // Engine child processes (web content, network) that are running now.
  static int childProcessCount();
};

}  // namespace ns
