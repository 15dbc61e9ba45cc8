/*
 * Passes the socket's callbacks on to a delegate that may already be gone or cleared; a callback
 * is then dropped.
 */
#include "CorvixNativeUI/Networking/PortMonitor/VXSocketDelegateForwarder.h"

// The lock covers only the promotion to a strong reference, so the target's callback runs unlocked
// and may call clearDelegate.
std::shared_ptr<VXSocketDelegate> VXSocketDelegateForwarder::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void VXSocketDelegateForwarder::socketDidConnect(ns::TCPClientSocket& socket, const std::string& host,
                                                 std::uint16_t port) {
  if (const auto target = delegate()) target->socketDidConnect(socket, host, port);
}

void VXSocketDelegateForwarder::socketDidDisconnect(ns::TCPClientSocket& socket, const ns::ErrorRef& error) {
  if (const auto target = delegate()) target->socketDidDisconnect(socket, error);
}

void VXSocketDelegateForwarder::clearDelegate() {
  std::lock_guard lock(mutex_);
  delegate_.reset();
}
