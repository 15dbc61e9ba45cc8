#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "CorvixNativeUI/Networking/PortMonitor/VXSocketDelegateForwarder.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Object.h"

// One question, answered once: does a TCP connection to the host and port open within the
// time-out? The answer comes on the caller's queue, or before the call returns when the check
// cannot even start. A running check keeps itself alive in the list of current checks.
class VXPortCheck final : public objc::Object, public VXSocketDelegate {
 public:
  using CompletionHandler = std::function<void(bool reachable, const ns::ErrorRef& error)>;

  VXPortCheck(std::string host, std::uint16_t port, double timeout, dispatch::QueueRef queue, CompletionHandler handler);
  ~VXPortCheck() override;
  OBJC_OBJECT

  // A time-out of zero, below or NaN means none of the check's own. Without a handler nothing starts.
  static void connect(const std::string& host, std::uint16_t port, double timeout, const dispatch::QueueRef& queue,
                      CompletionHandler handler);
  // How many checks are running, for tests.
  static std::size_t currentPortCheckCount();

  void socketDidConnect(ns::TCPClientSocket& socket, const std::string& host, std::uint16_t port) override;
  void socketDidDisconnect(ns::TCPClientSocket& socket, const ns::ErrorRef& error) override;

 private:
  void start();
  // The handler, taken so that it runs once.
  CompletionHandler takeHandler();
  void end();

  const std::string host_;
  const std::uint16_t port_;
  const double timeout_;
  const dispatch::QueueRef queue_;
  std::mutex mutex_;
  CompletionHandler handler_;
  std::shared_ptr<VXSocketDelegateForwarder> forwarder_;
  std::shared_ptr<ns::TCPClientSocket> socket_;
};
