#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// A loopback TCP listener on a port of the system's choice that never accepts. Header-only, so the
// platform's tests can use it too.
class LoopbackTCPListener {
 public:
  explicit LoopbackTCPListener(int backlog = 64) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, backlog) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no loopback listener";
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackTCPListener() { close(); }
  LoopbackTCPListener(const LoopbackTCPListener&) = delete;
  LoopbackTCPListener& operator=(const LoopbackTCPListener&) = delete;

  std::uint16_t port() const { return port_; }
  // Takes every connection waiting in the queue and closes it: how many reached the listener.
  std::size_t takeWaitingConnections() {
    std::size_t taken = 0;
    pollfd waiting{fd_, POLLIN, 0};
    while (fd_ >= 0 && ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN)) {
      const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) break;
      ::close(connection);
      ++taken;
    }
    return taken;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  static sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
  }
  // A port nothing listens on.
  static std::uint16_t closedPort() {
    LoopbackTCPListener listener;
    return listener.port();
  }

 private:
  int fd_;
  std::uint16_t port_ = 0;
};

// A listener with a backlog of 0 holding one connection nobody accepted: later connects to it stay
// pending, as to a host that never answers.
class FullLoopbackTCPListener {
 public:
  FullLoopbackTCPListener() : listener_(0), holder_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address = LoopbackTCPListener::loopback(listener_.port());
    if (::connect(holder_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      ADD_FAILURE() << "the listener's queue was not filled";
  }
  ~FullLoopbackTCPListener() { ::close(holder_); }
  std::uint16_t port() const { return listener_.port(); }

 private:
  LoopbackTCPListener listener_;
  int holder_;
};
