/*
 * Probes a TCP port again and again and keeps the latest outcome as a status. The start call and
 * each timer firing lead to attempt, which sets connecting and asks the socket to connect; the
 * socket's callbacks on a background queue then settle on available or unavailable. One mutex
 * guards the status, the delegate and the flag for a disconnect the monitor asked for. A notice
 * carries no status, so the delegate reads whatever holds by the time it runs. The monitor must be
 * initialised before it is started or stopped.
 */
#include "CorvixNativeUI/Networking/PortMonitor/VXPortMonitor.h"

#include <fmt/format.h>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Attempts that end sooner than this are never announced as connecting.
constexpr double connectingNoticeDelay = 0.5;

}  // namespace

VX_CLASS(VXPortMonitor,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithHost:port:interval:", &VXPortMonitor::initWithHost},
              {"host", &VXPortMonitor::host},
              {"port", &VXPortMonitor::port},
              {"interval", &VXPortMonitor::interval},
              {"delegate", &VXPortMonitor::delegate},
              {"setDelegate:", &VXPortMonitor::setDelegate},
              {"status", [](const VXPortMonitor& self) { return static_cast<std::uint64_t>(self.status()); }},
              {"setStatus:",
               [](VXPortMonitor& self, std::uint64_t rawValue) {
                 // The raw number is checked before anything is stored, so a bad one throws and
                 // leaves the old status.
                 const auto status = makeVXPortMonitorStatus(rawValue);
                 if (!status)
                   throw ns::Exception("NSInvalidArgumentException",
                                       fmt::format("-[VXPortMonitor setStatus:]: {} is no status", rawValue));
                 self.setStatus(*status);
               }},
              {"start", &VXPortMonitor::start},
              {"stop", &VXPortMonitor::stop},
              {"timerDidFire:", &VXPortMonitor::timerDidFire},
          });

// One upper bound is enough because the values run from 0 to 3 without a gap: 3 gives unavailable,
// 4 gives nullopt.
std::optional<VXPortMonitorStatus> makeVXPortMonitorStatus(std::uint64_t rawValue) {
  if (rawValue > static_cast<std::uint64_t>(VXPortMonitorStatus::unavailable)) return std::nullopt;
  return static_cast<VXPortMonitorStatus>(rawValue);
}

// The shared pointer has to exist first, since initWithHost takes owning references to the monitor
// through self().
objc::Ref<VXPortMonitor> VXPortMonitor::make(std::string host, std::uint16_t port, double interval) {
  auto monitor = std::make_shared<VXPortMonitor>();
  monitor->initWithHost(std::move(host), port, interval);
  return monitor;
}

void VXPortMonitor::initWithHost(std::string host, std::uint16_t port, double interval) {
  host_ = std::move(host);
  port_ = port;
  interval_ = interval;
  const auto self = std::static_pointer_cast<VXPortMonitor>(this->self());
  forwarder_ = std::make_shared<VXSocketDelegateForwarder>(
      std::shared_ptr<VXSocketDelegate>(self, static_cast<VXSocketDelegate*>(this)));
  socket_ = ns::TCPClientSocket::make(
      forwarder_, std::static_pointer_cast<dispatch::Queue>(dispatch::Queue::global(dispatch::QoS::background).self()));
  // The timer does not fire until start adds it to a run loop.
  timer_ = ns::Timer::make(interval, objc::Value(self), "timerDidFire:", objc::Value(), true);
}

VXPortMonitor::~VXPortMonitor() {
  // Without initWithHost there is no timer, socket or forwarder to shut down.
  if (!socket_) return;
  stop();
  socket_->clearDelegate();
  forwarder_->clearDelegate();
}

objc::Ref<VXPortMonitorDelegate> VXPortMonitor::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void VXPortMonitor::setDelegate(const objc::Ref<VXPortMonitorDelegate>& delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

VXPortMonitorStatus VXPortMonitor::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void VXPortMonitor::setStatus(VXPortMonitorStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

// The first attempt is made at once. Later ones depend on the calling thread's run loop, which
// must run in the default mode.
void VXPortMonitor::start() {
  attempt();
  ns::RunLoop::current().addTimer(timer_, ns::RunLoop::defaultMode);
}

void VXPortMonitor::stop() {
  timer_->invalidate();
  std::lock_guard lock(mutex_);
  // Set before the disconnect, so that its callback is taken as asked for and leaves the status
  // alone. That callback needs the same lock, so it must not run inside disconnect.
  isDisconnecting_ = true;
  socket_->disconnect();
}

void VXPortMonitor::timerDidFire(const objc::Value&) { attempt(); }

void VXPortMonitor::attempt() {
  bool started = false;
  {
    // Starting under the lock: a connection made by the previous attempt is let go under it too,
    // so an attempt never finds the socket still busy with the one before.
    std::lock_guard lock(mutex_);
    // An earlier attempt is still under way.
    if (status_ == VXPortMonitorStatus::connecting) return;
    status_ = VXPortMonitorStatus::connecting;
    started = socket_->connect(host_, port_).has_value();
    // Settled here so that the next timer firing is not skipped as if this attempt were still
    // pending.
    if (!started) status_ = VXPortMonitorStatus::unavailable;
  }
  if (!started) {
    // Called after the lock is released, because notify reads the delegate under the same mutex.
    notify();
    return;
  }
  // At an interval of 5 the notice waits half a second and is dropped if the attempt has ended by
  // then. At 0.5 the comparison is false, so connecting is announced at once.
  if (interval_ > connectingNoticeDelay) {
    const objc::Weak<VXPortMonitor> weak = std::static_pointer_cast<VXPortMonitor>(self());
    ns::Clock::shared().schedule(connectingNoticeDelay, [weak] {
      const auto monitor = weak.lock();
      if (monitor && monitor->status() == VXPortMonitorStatus::connecting) monitor->notify();
    });
  } else {
    notify();
  }
}

void VXPortMonitor::socketDidConnect(ns::TCPClientSocket& socket, const std::string&, std::uint16_t) {
  {
    std::lock_guard lock(mutex_);
    status_ = VXPortMonitorStatus::available;
    // Marks the disconnect that follows as the monitor's own; otherwise its callback would turn
    // available into unavailable.
    isDisconnecting_ = true;
    socket.disconnect();
  }
  notify();
}

void VXPortMonitor::socketDidDisconnect(ns::TCPClientSocket&, const ns::ErrorRef&) {
  {
    std::lock_guard lock(mutex_);
    // The disconnect this monitor asked for.
    if (std::exchange(isDisconnecting_, false)) return;
    status_ = VXPortMonitorStatus::unavailable;
  }
  notify();
}

// Without a delegate nothing is queued. The delegate is looked up again on the main queue, so one
// replaced in the meantime is not called, and the weak reference keeps a waiting notice from
// prolonging the monitor's life.
void VXPortMonitor::notify() {
  if (!delegate()) return;
  const objc::Weak<VXPortMonitor> weak = std::static_pointer_cast<VXPortMonitor>(self());
  dispatch::Queue::main().async([weak] {
    const auto monitor = weak.lock();
    if (!monitor) return;
    if (const auto delegate = monitor->delegate()) delegate->portMonitorDidChangeState(monitor);
  });
}
