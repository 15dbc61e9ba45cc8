/*
 * Waits in poll on a wake descriptor, ports and event sources, and in each pass runs queued work,
 * due timers and, on the main thread, the main dispatch queue. Additions are made under one mutex
 * and followed by a write to the wake descriptor, so that a waiting pass ends and the next one
 * sees them; only the owning thread may run a pass. runMode makes one pass in one mode, and
 * runUntil repeats short passes until its predicate holds. Callbacks are collected under the lock
 * but run without it, so they can use the loop themselves.
 */
#include "Platform/Dispatch/RunLoop.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>

#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Dispatch/WorkerPool.h"
#include "Platform/Base/Date.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// A source that allows any wait is woken through its descriptors, so a day is as good as forever.
constexpr RunLoop::Clock::duration longestSourceWait = std::chrono::hours(24);

pid_t callingThread() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Carries a wall-clock date over to the steady clock by its distance from now: 30 seconds ahead
// becomes now plus 30 seconds, and a past date becomes now.
RunLoop::Clock::time_point steadyTime(const ns::Date& date) {
  const double seconds = date.timeIntervalSinceReferenceDate() - ns::Date::now().timeIntervalSinceReferenceDate();
  // Distant dates would overflow the clock; a year is as good as forever for one pass.
  const double bounded = std::clamp(seconds, 0.0, 365.0 * 24 * 3600);
  return RunLoop::Clock::now() + std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::duration<double>(bounded));
}

// Made on the thread's first call to current(); the thread's reference goes when the thread ends.
thread_local std::shared_ptr<RunLoop> currentLoop;

}  // namespace

OBJC_CLASS(RunLoop, "NSRunLoop",
         .instanceMethods = {
              {"addPort:forMode:", &RunLoop::addPort},
              {"removePort:forMode:", &RunLoop::removePort},
              {"addTimer:forMode:", &RunLoop::addTimer},
              {"currentMode", [](const RunLoop& loop) -> objc::Value {
                 auto mode = loop.currentMode();
                 return mode.empty() ? objc::Value() : objc::Value(mode);
               }},
              {"runMode:beforeDate:",
               [](RunLoop& loop, const std::string& mode, const ns::Date& limit) {
                 return loop.runMode(mode, steadyTime(limit));
               }},
              {"runUntilDate:",
               [](RunLoop& loop, const ns::Date& limit) {
                 // The predicate never holds, so the loop keeps making passes until the date is
                 // reached.
                 loop.runUntil([] { return false; }, steadyTime(limit) - RunLoop::Clock::now());
               }},
          },
         .classMethods = {
              {"mainRunLoop", [] { return std::static_pointer_cast<RunLoop>(RunLoop::main().self()); }},
              {"currentRunLoop", [] { return std::static_pointer_cast<RunLoop>(RunLoop::current().self()); }},
          });

const std::string RunLoop::defaultMode = "kCFRunLoopDefaultMode";
const std::string RunLoop::modalPanelMode = "NSModalPanelRunLoopMode";
const std::string RunLoop::eventTrackingMode = "NSEventTrackingRunLoopMode";
const std::string RunLoop::commonModes = "kCFRunLoopCommonModes";

RunLoop& RunLoop::main() {
  // Never destroyed: other threads may still queue work on it while the process exits.
  static const std::shared_ptr<RunLoop>* const shared =
      new std::shared_ptr<RunLoop>(std::make_shared<RunLoop>(::getpid()));
  return **shared;
}

RunLoop& RunLoop::current() {
  if (Thread::isMainThread()) return main();
  if (!currentLoop) currentLoop = std::make_shared<RunLoop>(callingThread());
  return *currentLoop;
}

// On Linux the main thread's id equals the process id. That lets main() name its owner from
// whichever thread calls it first, and lets isMain_ be worked out here.
RunLoop::RunLoop(pid_t owner)
    : owner_(owner),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      isMain_(owner_ == ::getpid()) {
  if (wakeFd_ < 0) ns::fatal(std::string("NSRunLoop: cannot create an event descriptor: ") + std::strerror(errno));
}

RunLoop::~RunLoop() { ::close(wakeFd_); }

// The order of arguments matters. An entry registered for the common modes matches a default,
// modal or tracking pass but not one in another mode, and an entry for the default mode does not
// match a pass in the common modes.
bool RunLoop::matches(const std::string& registeredMode, const std::string& mode) {
  if (registeredMode == mode) return true;
  return registeredMode == commonModes && (mode == defaultMode || mode == modalPanelMode || mode == eventTrackingMode);
}

void RunLoop::addPort(const PortRef& port, const std::string& mode) {
  if (!port) return;
  {
    std::lock_guard lock(mutex_);
    // Port and mode together are the key: one port can be registered for several modes, and
    // removing it from one leaves the others.
    const bool present = std::any_of(ports_.begin(), ports_.end(), [&](const Registered& r) { return r.port == port && r.mode == mode; });
    if (!present) ports_.push_back({.mode = mode, .port = port, .timer = nullptr, .work = nullptr});
  }
  wakeUp();
}

void RunLoop::removePort(const PortRef& port, const std::string& mode) {
  std::lock_guard lock(mutex_);
  std::erase_if(ports_, [&](const Registered& r) { return r.port == port && r.mode == mode; });
}

bool RunLoop::containsPort(const PortRef& port, const std::string& mode) const {
  std::lock_guard lock(mutex_);
  return std::any_of(ports_.begin(), ports_.end(), [&](const Registered& r) { return r.port == port && matches(r.mode, mode); });
}

std::vector<PortRef> RunLoop::ports(const std::string& mode) const {
  std::lock_guard lock(mutex_);
  std::vector<PortRef> watched;
  for (const auto& r : ports_)
    if (matches(r.mode, mode)) watched.push_back(r.port);
  return watched;
}

void RunLoop::addTimer(const TimerRef& timer, const std::string& mode) {
  if (!timer || !timer->isValid()) return;
  {
    std::lock_guard lock(mutex_);
    timers_.push_back({.mode = mode, .port = nullptr, .timer = timer, .work = nullptr});
  }
  // A pass already waiting worked out its timeout without this timer, so it has to be ended.
  wakeUp();
}

void RunLoop::addEventSource(std::shared_ptr<RunLoopEventSource> source, const std::string& mode) {
  if (!source) return;
  {
    std::lock_guard lock(mutex_);
    sources_.push_back({.mode = mode, .source = std::move(source)});
  }
  wakeUp();
}

void RunLoop::removeEventSource(const std::shared_ptr<RunLoopEventSource>& source) {
  {
    std::lock_guard lock(mutex_);
    std::erase_if(sources_, [&](const RegisteredSource& r) { return r.source == source; });
  }
  // A waiting pass holds its own reference to the source and may still dispatch it once after
  // waking; later passes no longer see it.
  wakeUp();
}

void RunLoop::perform(std::function<void()> work, std::vector<std::string> modes) {
  {
    std::lock_guard lock(mutex_);
    // One entry per mode would run the work once per mode; the first matching pass runs it.
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    // The entries share one function, and the first to run empties it. Queued for the default and
    // tracking modes, the work runs in a default pass, and the tracking entry later does nothing.
    // It is emptied before the call, so this also holds when the work runs the loop in the other
    // mode.
    for (auto& mode : modes)
      performs_.push_back({.mode = std::move(mode), .port = nullptr, .timer = nullptr, .work = [shared] {
                             if (auto once = std::exchange(*shared, nullptr)) once();
                           }});
  }
  wakeUp();
}

void RunLoop::performAfter(double delay, std::function<void()> work, const std::string& mode) {
  // The timer fires only in a pass whose mode matches, so the delay is a minimum.
  addTimer(Timer::make(delay, false, [work = std::move(work)](const TimerRef&) { work(); }), mode);
}

void RunLoop::performAndWait(std::function<void()> work, std::vector<std::string> modes) {
  // The owner would wait for a pass that only it can make, so it runs the work directly, whatever
  // the modes.
  if (callingThread() == owner_) {
    work();
    return;
  }
  struct Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
  };
  // Owned by both the caller and the queued item, so neither depends on how long the other lives.
  auto done = std::make_shared<Done>();
  perform(
      [done, work = std::move(work)] {
        work();
        std::lock_guard lock(done->mutex);
        done->done = true;
        done->changed.notify_all();
      },
      std::move(modes));
  // There is no time limit: the call returns only after the loop has made a pass in one of the
  // modes.
  std::unique_lock lock(done->mutex);
  done->changed.wait(lock, [&] { return done->done; });
}

// The descriptor keeps its count until a pass reads it, so a wake-up sent just before the loop
// starts to poll is not lost.
void RunLoop::wakeUp() {
  const std::uint64_t one = 1;
  // A full counter already means a pending wake-up.
  [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

std::string RunLoop::currentMode() const {
  std::lock_guard lock(mutex_);
  return currentMode_;
}

void RunLoop::requireOwner(const char* operation) const {
  if (callingThread() != owner_) ns::fatal(fmt::format("NSRunLoop: {} on a thread that does not own the run loop", operation));
}

// Runs queued work first, then the main queue, then the timers that were due when the lists were
// read. Work that a callback adds with perform is left for a later call. The result tells runMode
// whether it may still wait.
bool RunLoop::runReady(const std::string& mode) {
  bool ran = false;
  std::vector<std::function<void()>> work;
  std::vector<TimerRef> timers;
  {
    std::lock_guard lock(mutex_);
    for (auto it = performs_.begin(); it != performs_.end();) {
      if (matches(it->mode, mode)) {
        work.push_back(std::move(it->work));
        it = performs_.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(timers_, [](const Registered& r) { return !r.timer->isValid(); });
    const auto now = Clock::now();
    for (const auto& r : timers_)
      if (matches(r.mode, mode) && r.timer->fireDate() <= now) timers.push_back(r.timer);
  }
  for (const auto& w : work) {
    dispatch::detail::runWorkItem(w);
    ran = true;
  }
  // The main queue is drained only in modes the common modes cover; in another mode its items stay
  // pending.
  if (isMain_ && matches(commonModes, mode) && dispatch::Queue::main().hasPendingWork()) {
    dispatch::Queue::main().drainMainQueue();
    ran = true;
  }
  const auto now = Clock::now();
  for (const auto& timer : timers) {
    timer->fireIfDue(now);
    ran = true;
  }
  // Callbacks may have invalidated timers, so the list is cleared of them again.
  if (!timers.empty()) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [](const Registered& r) { return !r.timer->isValid(); });
  }
  return ran;
}

// Runs what is ready, then polls: without waiting if something ran, otherwise until the limit, the
// next timer or a source's own time. Returns false without waiting when the mode has nothing
// registered and nothing ran. The main loop in a common mode does not end that way, as main queue
// work may arrive at any time.
bool RunLoop::runMode(const std::string& mode, Clock::time_point limit) {
  requireOwner("runMode:beforeDate:");
  const std::string outerMode = currentMode();
  {
    std::lock_guard lock(mutex_);
    currentMode_ = mode;
  }
  // Puts the outer mode back on every way out, exceptions included, so a callback in a default
  // pass that runs the modal mode finds the default mode again afterwards.
  struct Restore {
    RunLoop& loop;
    std::string mode;
    ~Restore() {
      std::lock_guard lock(loop.mutex_);
      loop.currentMode_ = mode;
    }
  } restore{*this, outerMode};

  // Ports are taken before the ready work runs, so a message that came with it is received too.
  std::vector<pollfd> watched{{.fd = wakeFd_, .events = POLLIN, .revents = 0}};
  std::vector<PortRef> ports = this->ports(mode);
  for (const auto& port : ports) watched.push_back({.fd = port->fileDescriptor(), .events = POLLIN, .revents = 0});
  const bool ranReady = runReady(mode);

  Clock::time_point wakeAt = limit;
  bool hasSources = ranReady || !ports.empty() || (isMain_ && matches(commonModes, mode));
  std::vector<std::shared_ptr<RunLoopEventSource>> sources;
  {
    std::lock_guard lock(mutex_);
    for (const auto& r : timers_)
      if (matches(r.mode, mode) && r.timer->isValid()) {
        wakeAt = std::min(wakeAt, r.timer->fireDate());
        hasSources = true;
      }
    for (const auto& r : sources_)
      if (matches(r.mode, mode)) sources.push_back(r.source);
    // Catches work that callbacks queued during this pass, which runReady has not seen.
    hasSources = hasSources || !sources.empty() ||
                 std::any_of(performs_.begin(), performs_.end(), [&](const Registered& r) { return matches(r.mode, mode); });
  }
  if (!hasSources) return false;

  // Each source's descriptors follow the loop's own; prepared sources are always dispatched.
  std::vector<std::size_t> sourceStarts;
  // Relies on prepare only appending. With 2 ports the first source starts at index 3; if two
  // sources add 1 and 3 descriptors, the starts are 3, 4 and the end mark 7, so they are given
  // entries 3 to 3 and 4 to 6.
  for (const auto& source : sources) {
    sourceStarts.push_back(watched.size());
    // Capped before it is added to the clock, as a wait of the longest duration would overflow the
    // sum.
    wakeAt = std::min(wakeAt, Clock::now() + std::min(source->prepare(watched), longestSourceWait));
  }
  sourceStarts.push_back(watched.size());

  // Rounded up, so 0.4 ms becomes 1 ms; rounded down it would be 0, and passes would spin until
  // the timer is due.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now());
  const int timeout = ranReady ? 0 : static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 24 * 3600 * 1000));
  // After a timeout or an interrupted poll no descriptor is read, but the sources are still
  // dispatched and timers still get their turn.
  if (::poll(watched.data(), watched.size(), timeout) > 0) {
    if (watched[0].revents & POLLIN) {
      std::uint64_t count = 0;
      // Takes all wake-ups so far in one read; left unread, they would make the next poll return
      // at once.
      [[maybe_unused]] const auto taken = ::read(wakeFd_, &count, sizeof count);
    }
    for (std::size_t i = 0; i < ports.size(); ++i)
      if (watched[i + 1].revents & POLLIN) ports[i]->receive();
  }
  const std::span<const pollfd> seen(watched);
  for (std::size_t i = 0; i < sources.size(); ++i)
    sources[i]->dispatch(seen.subspan(sourceStarts[i], sourceStarts[i + 1] - sourceStarts[i]));
  // Runs what arrived or came due during the wait. If work already ran before the poll, new work
  // is left for the next pass.
  if (!ranReady) runReady(mode);
  return true;
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Tested before the deadline, so a zero timeout still checks once and a change made by the
    // last pass counts.
    if (predicate()) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Bounded passes, so a predicate that changes without waking the loop is still seen promptly.
    if (!runMode(defaultMode, std::min(deadline, now + std::chrono::milliseconds(20)))) {
      // runMode returned without waiting because the mode has nothing registered; this pause of up
      // to 20 ms keeps the loop from spinning, and a wake-up cuts it short.
      pollfd woken{.fd = wakeFd_, .events = POLLIN, .revents = 0};
      ::poll(&woken, 1, 20);
    }
  }
}

}  // namespace ns
