#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "Platform/Dispatch/Port.h"
#include "Platform/Dispatch/Timer.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// Events of another library's loop (GLib's main context) that a run loop serves in its passes, so
// that library's work runs whenever the loop runs. A pass calls prepare once before its wait and
// dispatch once after it; passes may nest inside dispatch.
class RunLoopEventSource {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~RunLoopEventSource() = default;
  // Appends the descriptors to watch; returns the longest wait allowed (zero when work is ready).
  virtual Clock::duration prepare(std::vector<pollfd>& fds) = 0;
  // Handles what the wait saw on the descriptors prepare added; true when anything ran.
  virtual bool dispatch(std::span<const pollfd> fds) = 0;
};

// A thread's run loop: waits for messages on its ports, fires its timers and runs queued work, each
// registered for one or more modes. The main run loop also runs the main dispatch queue's work in
// the common modes. Other threads may add, remove and queue things; only the owning thread runs it.
class RunLoop : public objc::Object {
 public:
  using Clock = std::chrono::steady_clock;

  static const std::string defaultMode;
  static const std::string modalPanelMode;
  static const std::string eventTrackingMode;
  // Registering for the common modes registers for the three modes above.
  static const std::string commonModes;

  static RunLoop& main();
  static RunLoop& current();

  // The loop of the thread with that kernel thread id; made through main() and current().
  explicit RunLoop(pid_t owner);
  ~RunLoop() override;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  OBJC_OBJECT

  void addPort(const PortRef& port, const std::string& mode);
  void removePort(const PortRef& port, const std::string& mode);
  bool containsPort(const PortRef& port, const std::string& mode) const;
  // The ports a pass in the mode watches.
  std::vector<PortRef> ports(const std::string& mode) const;
  // On the main loop while the clock runs on virtual time (tests), the timer follows that clock.
  void addTimer(const TimerRef& timer, const std::string& mode);
  // Serves the source in every pass of the mode, for as long as the loop lives.
  void addEventSource(std::shared_ptr<RunLoopEventSource> source, const std::string& mode);
  // Stops serving the source in every mode; a pass already under way may still dispatch it once.
  void removeEventSource(const std::shared_ptr<RunLoopEventSource>& source);
  // Queues work for the loop's next pass in one of the modes.
  void perform(std::function<void()> work, std::vector<std::string> modes = {commonModes});
  // Queues work after a delay (a timer that does not repeat), as a delayed perform on this loop.
  void performAfter(double delay, std::function<void()> work, const std::string& mode = defaultMode);
  // Runs the work on the owning thread and waits for it: directly when that is the calling thread.
  void performAndWait(std::function<void()> work, std::vector<std::string> modes = {commonModes});
  // Stops the loop's current wait.
  void wakeUp();

  // One pass in the mode: runs what is ready, else waits for a port message, queued work or a due
  // timer until the limit, and runs that. False when the mode has nothing that could wake it.
  bool runMode(const std::string& mode, Clock::time_point limit);
  // Runs passes in the default mode until the predicate holds (true) or the time-out passes (false).
  bool runUntil(const std::function<bool()>& predicate, Clock::duration timeout);
  // The mode of the pass that is running, empty when the loop is not running.
  std::string currentMode() const;

 private:
  void addRealTimer(const TimerRef& timer, const std::string& mode);
  struct Registered {
    std::string mode;
    PortRef port;
    TimerRef timer;
    std::function<void()> work;
  };
  struct RegisteredSource {
    std::string mode;
    std::shared_ptr<RunLoopEventSource> source;
  };
  static bool matches(const std::string& registeredMode, const std::string& mode);
  bool runReady(const std::string& mode);
  void requireOwner(const char* operation) const;

  const pid_t owner_;
  const int wakeFd_;
  const bool isMain_;
  mutable std::mutex mutex_;
  std::vector<Registered> ports_;
  std::vector<Registered> timers_;
  std::vector<Registered> performs_;
  std::vector<RegisteredSource> sources_;
  std::string currentMode_;
};

}  // namespace ns
