#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace ns {

class BusNameWatcher;

// Follows the desktop's colour-scheme preference ("org.freedesktop.appearance" "color-scheme" of
// the settings portal on the session bus; 1 is dark) and sets it, on the main thread, as the
// application's system appearance. No portal, or any other value, means light.
class AppearancePortalMonitor {
 public:
  static AppearancePortalMonitor& shared();

  // Watches the session bus, unless already watching some bus.
  void start();
  // Watches the bus at that address instead (tests: a private bus).
  void watch(const std::string& address);
  void stop();
  // Whether the portal answered and its changes are subscribed.
  bool isListening() const { return listening_; }

 private:
  std::mutex mutex_;
  std::unique_ptr<BusNameWatcher> watcher_;
  std::atomic<bool> listening_ = false;
};

}  // namespace ns
