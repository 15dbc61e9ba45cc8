#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// One end of a connection's socket, listening or connected. Invalidating it ends the socket at
// once (the peer sees the end, no one can connect any more) and removes its socket file while
// that file is still this socket's; the descriptor itself closes with the port, so no other
// thread can ever read a reused descriptor number through it.
class SocketPort final : public objc::Object {
 public:
  explicit SocketPort(int fd, std::string path = {});
  ~SocketPort() override;
  static objc::Ref<SocketPort> make(int fd, std::string path = {}) {
    return std::make_shared<SocketPort>(fd, std::move(path));
  }
  OBJC_OBJECT

  int fileDescriptor() const { return fd_; }
  const std::string& path() const { return path_; }
  bool isValid() const { return valid_.load(std::memory_order_acquire); }
  void invalidate();

 private:
  const int fd_;
  const std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::atomic<bool> valid_{true};
};

}  // namespace ns
