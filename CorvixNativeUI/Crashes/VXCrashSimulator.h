#pragma once

#include <mutex>
#include <string>

#include "CorvixNativeUI/Crashes/VXCrashSimulatorDelegate.h"
#include "Platform/ObjC/Object.h"

// Makes the application crash on request, so that crash reporting can be tried end to end. The
// native ways end the process on the calling thread: the fatal way through the fatal stop (its
// text goes to the system log first, then to standard error), the two memory ways through a real
// access fault (SIGSEGV with a fault address), so crash handlers run as for any crash.
class VXCrashSimulator final : public objc::Object {
 public:
  VXCrashSimulator() = default;
  static objc::Ref<VXCrashSimulator> make() { return std::make_shared<VXCrashSimulator>(); }
  static const objc::Ref<VXCrashSimulator>& shared();
  OBJC_OBJECT

  objc::Ref<VXCrashSimulatorDelegate> delegate() const;
  void setDelegate(const objc::Ref<VXCrashSimulatorDelegate>& delegate);

  [[noreturn]] void simulateCrashUsingFatalError(const std::string& message) const;
  [[noreturn]] void simulateCrashByOverReleasing() const;
  [[noreturn]] void simulateCrashBySendingMessageToDeallocatedInstance() const;
  // Without a delegate, nothing happens.
  void simulateCrashByThrowingUnhandledDotNETException(const std::string& message) const;

 private:
  mutable std::mutex mutex_;
  objc::Weak<VXCrashSimulatorDelegate> delegate_;
};
