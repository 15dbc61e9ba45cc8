#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// An HTTP server on a free loopback port, for pages that tests load. Add routes to `routes()`,
// then start(); the server stops, and handlers waiting in holdUntilReleased() return, when it goes.
class LoopbackHTTPServer {
 public:
  LoopbackHTTPServer() = default;
  LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
  LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;
  ~LoopbackHTTPServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server& routes() { return server_; }

  void start() {
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0) << "cannot bind a loopback port";
    // The socket listens once bound, so clients may connect before the thread accepts them.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Until it runs, stopping would not reach it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }

  int port() const { return port_; }
  std::string url(std::string_view path) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(path); }

  // For slow pages: blocks the handler until the server goes or the limit passes.
  void holdUntilReleased(std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return released_; });
  }

  // A loopback port on which nothing listens: bound, never listened on, and kept bound while the
  // returned socket is open.
  struct ClosedPort {
    int socket = -1;
    int port = 0;
    ~ClosedPort() {
      if (socket >= 0) ::close(socket);
    }
  };
  static ClosedPort closedPort() {
    ClosedPort closed;
    closed.socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(closed.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(closed.socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      closed.port = ntohs(address.sin_port);
    return closed;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
};
