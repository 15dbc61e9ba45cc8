#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Answers one connection on a loopback port with raw bytes, after recording the request it read
// (headers and, by its Content-Length, the body), then keeps the connection open until the client
// or the test ends it. Held, it answers only once released. Header-only.
class RawHTTPResponder {
 public:
  explicit RawHTTPResponder(std::string reply, bool closeAfterReply = false, bool held = false) : held_(held) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 1), 0);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, reply = std::move(reply), closeAfterReply] { serve(reply, closeAfterReply); });
  }
  ~RawHTTPResponder() {
    release();
    ::shutdown(listener_, SHUT_RDWR);
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    thread_.join();
    if (client_ >= 0) ::close(client_);
    ::close(listener_);
  }
  RawHTTPResponder(const RawHTTPResponder&) = delete;
  RawHTTPResponder& operator=(const RawHTTPResponder&) = delete;

  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // The whole request once it has arrived; nothing when none arrives in time.
  std::optional<std::string> request(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [&] { return received_.has_value(); })) return std::nullopt;
    return received_;
  }
  // Whether the client closed the connection while the reply was held; waits up to the time-out.
  bool clientClosed(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closedByClient_; });
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  void serve(const std::string& reply, bool closeAfterReply) {
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client_ < 0) return;
    std::string request;
    char buffer[64 * 1024];
    std::size_t headerEnd = std::string::npos;
    std::size_t expected = 0;
    for (;;) {
      if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
        headerEnd += 4;
        expected = headerEnd + contentLength(request.substr(0, headerEnd));
      }
      if (headerEnd != std::string::npos && request.size() >= expected) break;
      const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
      if (n <= 0) return record(request, n == 0);
      request.append(buffer, static_cast<std::size_t>(n));
    }
    record(request, false);
    if (held_) {
      // While held, a client that gives up closes the connection, which the poll below sees.
      for (;;) {
        {
          std::unique_lock lock(mutex_);
          if (changed_.wait_for(lock, std::chrono::milliseconds(20), [&] { return released_; })) break;
        }
        char probe;
        const ssize_t n = ::recv(client_, &probe, 1, MSG_DONTWAIT);
        if (n == 0) {
          std::lock_guard lock(mutex_);
          closedByClient_ = true;
          changed_.notify_all();
          return;
        }
      }
    }
    ::send(client_, reply.data(), reply.size(), MSG_NOSIGNAL);
    if (closeAfterReply) {
      ::shutdown(client_, SHUT_RDWR);
      return;
    }
    while (::recv(client_, buffer, sizeof buffer, 0) > 0) {
    }
  }
  void record(const std::string& request, bool closed) {
    std::lock_guard lock(mutex_);
    received_ = request;
    closedByClient_ = closed;
    changed_.notify_all();
  }
  static std::size_t contentLength(const std::string& headers) {
    std::string lower;
    for (const char c : headers) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoull(lower.c_str() + at + 17, nullptr, 10);
  }

  int listener_ = -1;
  std::atomic<int> client_ = -1;
  int port_ = 0;
  const bool held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> received_;
  bool released_ = false;
  bool closedByClient_ = false;
  std::thread thread_;
};
