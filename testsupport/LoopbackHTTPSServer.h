#pragma once

#include <httplib.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "testsupport/TemporaryFolder.h"

// An HTTPS server on a free loopback port with the given certificate chain (leaf first) and key.
// Add routes to `routes()`, then start(); it stops when it goes.
class LoopbackHTTPSServer {
 public:
  LoopbackHTTPSServer(const std::string& chain, const std::string& key) {
    std::ofstream(folder_ / "chain.pem") << chain;
    std::ofstream(folder_ / "key.pem") << key;
    server_ = std::make_unique<httplib::SSLServer>((folder_ / "chain.pem").c_str(), (folder_ / "key.pem").c_str());
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
  }
  LoopbackHTTPSServer(const LoopbackHTTPSServer&) = delete;
  LoopbackHTTPSServer& operator=(const LoopbackHTTPSServer&) = delete;
  ~LoopbackHTTPSServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::SSLServer& routes() { return *server_; }

  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }

  int port() const { return port_; }
  std::string url(std::string_view path, std::string_view host = "127.0.0.1") const {
    return "https://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
  }

 private:
  TemporaryFolder folder_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};
