/*
 * Counts sent messages in a nonblocking eventfd, which polls as readable while the count is above
 * zero. A send adds one and a receive takes the whole count, so several sends before a receive are
 * seen as one.
 */
#include "Platform/Dispatch/Port.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(Port, "NSPort", .alloc = objc::allocate<Port>, .classMethods = {{"port", &Port::make}});

PortRef Port::make() { return std::make_shared<Port>(); }

Port::Port() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) ns::fatal(std::string("NSPort: cannot create an event descriptor: ") + std::strerror(errno));
}

Port::~Port() { ::close(fd_); }

bool Port::send(std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::uint64_t one = 1;
  for (;;) {
    if (::write(fd_, &one, sizeof one) == sizeof one) return true;
    if (errno == EINTR) continue;
    // EAGAIN means the counter has no room, so the loop polls for room until the deadline; other
    // errors give up at once.
    if (errno != EAGAIN) return false;
    // Truncated to whole milliseconds, so less than 1 ms left counts as expired. Even a zero limit
    // gets one write attempt.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd writable{.fd = fd_, .events = POLLOUT, .revents = 0};
    ::poll(&writable, 1, static_cast<int>(left.count()));
  }
}

bool Port::receive() {
  // The read resets the counter to zero; with nothing queued it fails at once instead of blocking.
  std::uint64_t count = 0;
  return ::read(fd_, &count, sizeof count) == sizeof count && count > 0;
}

}  // namespace ns
