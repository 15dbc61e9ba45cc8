#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace ns {

class BusNameWatcher;

// Turns the login manager's signals on the system bus into the platform's notifications, posted
// on the main thread: PrepareForSleep(true/false) into the workspace centre's will-sleep and
// did-wake, Lock and Unlock of this process's own session into the distributed centre's
// "com.apple.screenIsLocked" and "com.apple.screenIsUnlocked". Only the owner of the login
// manager's name is heard. Without a login manager (containers) nothing is posted.
class LoginSessionMonitor {
 public:
  static constexpr const char* screenIsLockedNotification = "com.apple.screenIsLocked";
  static constexpr const char* screenIsUnlockedNotification = "com.apple.screenIsUnlocked";

  static LoginSessionMonitor& shared();

  // Watches the system bus, unless already watching some bus.
  void start();
  // Watches the bus at that address instead (tests: a private bus).
  void watch(const std::string& address);
  void stop();
  // Whether the login manager answered and its signals are subscribed, the session's included when
  // this process has one.
  bool isListening() const { return listening_; }
  // Whether this process's session was found.
  bool hasSession() const { return hasSession_; }

 private:
  std::mutex mutex_;
  std::unique_ptr<BusNameWatcher> watcher_;
  std::atomic<bool> listening_ = false;
  std::atomic<bool> hasSession_ = false;
};

}  // namespace ns
