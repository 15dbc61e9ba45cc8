/*
 * Ties a socket descriptor to the file it listens at, and shuts down the first and removes the
 * second on invalidation.
 */
#include "Platform/IPC/SocketPort.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(SocketPort, "NSSocketPort",
           .instanceMethods = {
                objc::unavailableInit(),
                {"isValid", &SocketPort::isValid},
                {"invalidate", &SocketPort::invalidate},
            });

SocketPort::SocketPort(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
  struct stat status {};
  // The file's device and inode are noted now, so it must already be bound.
  if (!path_.empty() && ::lstat(path_.c_str(), &status) == 0) {
    device_ = status.st_dev;
    inode_ = status.st_ino;
  }
}

SocketPort::~SocketPort() {
  invalidate();
  ::close(fd_);
}

void SocketPort::invalidate() {
  // The exchange lets one caller through, so a later invalidate or the destructor does nothing
  // more here.
  if (valid_.exchange(false, std::memory_order_acq_rel) == false) return;
  ::shutdown(fd_, SHUT_RDWR);
  struct stat status {};
  // Another socket may have been bound at this path since; its file differs in inode and stays.
  if (!path_.empty() && ::lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_)
    ::unlink(path_.c_str());
}

}  // namespace ns
