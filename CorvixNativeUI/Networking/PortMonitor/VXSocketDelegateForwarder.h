#pragma once

#include <memory>
#include <mutex>

#include "CorvixNativeUI/Networking/PortMonitor/VXSocketDelegate.h"

// What the socket calls: passes each callback on to a delegate held weakly, so the socket never
// keeps its user alive.
class VXSocketDelegateForwarder final : public ns::TCPClientSocketDelegate {
 public:
  explicit VXSocketDelegateForwarder(std::weak_ptr<VXSocketDelegate> delegate) : delegate_(std::move(delegate)) {}

  void socketDidConnect(ns::TCPClientSocket& socket, const std::string& host, std::uint16_t port) override;
  void socketDidDisconnect(ns::TCPClientSocket& socket, const ns::ErrorRef& error) override;
  void clearDelegate();

 private:
  std::shared_ptr<VXSocketDelegate> delegate() const;

  mutable std::mutex mutex_;
  std::weak_ptr<VXSocketDelegate> delegate_;
};
