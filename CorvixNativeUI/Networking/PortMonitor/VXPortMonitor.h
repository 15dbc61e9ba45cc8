#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "CorvixNativeUI/Networking/PortMonitor/VXPortMonitorDelegate.h"
#include "CorvixNativeUI/Networking/PortMonitor/VXSocketDelegateForwarder.h"
#include "Platform/Dispatch/Timer.h"
#include "Platform/ObjC/Object.h"

enum class VXPortMonitorStatus : std::uint64_t { none = 0, connecting = 1, available = 2, unavailable = 3 };

std::optional<VXPortMonitorStatus> makeVXPortMonitorStatus(std::uint64_t rawValue);

// Watches whether a TCP port accepts connections: one attempt at start, then one per interval,
// each only probing (a connection made is closed at once). The delegate hears of each change on
// the main queue; a connecting state is announced only once it has lasted half a second, when the
// interval is longer than that. The timer holds the monitor until stop, which ends it for good.
class VXPortMonitor final : public objc::Object, public VXSocketDelegate {
 public:
  VXPortMonitor() = default;
  ~VXPortMonitor() override;
  static objc::Ref<VXPortMonitor> make(std::string host, std::uint16_t port, double interval);
  OBJC_OBJECT

  // The runtime's initWithHost:port:interval: on an allocated instance.
  void initWithHost(std::string host, std::uint16_t port, double interval);
  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }
  double interval() const { return interval_; }
  objc::Ref<VXPortMonitorDelegate> delegate() const;
  void setDelegate(const objc::Ref<VXPortMonitorDelegate>& delegate);
  VXPortMonitorStatus status() const;
  // Stores the value without telling anyone; connecting makes later attempts skip.
  void setStatus(VXPortMonitorStatus status);
  void start();
  void stop();
  void timerDidFire(const objc::Value& timer);

  void socketDidConnect(ns::TCPClientSocket& socket, const std::string& host, std::uint16_t port) override;
  void socketDidDisconnect(ns::TCPClientSocket& socket, const ns::ErrorRef& error) override;

 private:
  void attempt();
  void notify();

  std::string host_;
  std::uint16_t port_ = 0;
  double interval_ = 0;
  ns::TimerRef timer_;
  std::shared_ptr<VXSocketDelegateForwarder> forwarder_;
  std::shared_ptr<ns::TCPClientSocket> socket_;

  // Written from the attempt's thread and from the socket's queue.
  mutable std::mutex mutex_;
  objc::Weak<VXPortMonitorDelegate> delegate_;
  VXPortMonitorStatus status_ = VXPortMonitorStatus::none;
  bool isDisconnecting_ = false;
};
