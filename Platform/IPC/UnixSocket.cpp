/*
 * Opens Unix stream sockets between processes of one user and cuts their byte stream into frames.
 * listenAt, connectTo and acceptPeer return non-blocking descriptors that the caller must close,
 * and the last two turn away a peer running as another user. A frame is a four-byte length,
 * highest byte first, followed by the payload. writeFrame sends one whole frame or gives up at a
 * deadline; on the other end FrameReader::fill gathers the bytes that have arrived, and next is
 * then called until it yields no more frames.
 */
#include "Platform/IPC/UnixSocket.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>

#include "Platform/IPC/MessageCoding.h"

namespace ns::ipc {
namespace {

ns::ErrorRef socketError(int code, const std::string& what) {
  return ns::Error::make("NSPOSIXErrorDomain", code,
                         {{ns::LocalizedDescriptionKey, fmt::format("{}: {}", what, std::strerror(code))}});
}

bool address(const std::string& path, sockaddr_un& out) {
  out = {};
  out.sun_family = AF_UNIX;
  // A zero byte inside the path would end it early and name a different file. The cleared
  // structure supplies the terminator.
  if (path.empty() || path.size() > maximumSocketPathLength() || path.find('\0') != std::string::npos) return false;
  std::memcpy(out.sun_path, path.data(), path.size());
  return true;
}

int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// Rounds up, so 0.3 ms left becomes 1 and poll does not spin on a timeout of 0. A deadline already
// past gives 0, and the cap of one day, 86,400,000 ms, fits an int.
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 24 * 3600 * 1000));
}

// The parent field of /proc/<pid>/stat, read after the last ")" that closes the command name.
std::optional<pid_t> parentProcessIdentifier(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name may itself contain ")". In "12 (a) b) S 7" the last one leaves " S 7": state
  // S, parent 7.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string state;
  long parent = 0;
  if (!(fields >> state >> parent) || parent <= 0) return std::nullopt;
  return static_cast<pid_t>(parent);
}

}  // namespace

// One byte is kept for the terminating zero.
std::size_t maximumSocketPathLength() { return sizeof(sockaddr_un::sun_path) - 1; }

bool peerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  // The kernel fills in these credentials, so the peer cannot choose them in what it sends.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) return false;
  return credentials.uid == ::geteuid();
}

std::optional<pid_t> peerProcessIdentifier(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials ||
      credentials.pid <= 0)
    return std::nullopt;
  return credentials.pid;
}

bool peerIsChildProcess(int fd) {
  const auto pid = peerProcessIdentifier(fd);
  if (!pid) return false;
  // Opened before the parent is read, so that the poll afterwards can tell whether this same
  // process was still running during the reading.
  const int pidfd = ::pidfd_open(*pid, 0);
  if (pidfd < 0) return false;
  const auto parent = parentProcessIdentifier(*pid);
  // Ended since: its number may already name another process, whose parent was read.
  pollfd ended{.fd = pidfd, .events = POLLIN, .revents = 0};
  // A pidfd becomes readable when its process ends, so a poll that finds nothing means it is
  // alive.
  const bool alive = ::poll(&ended, 1, 0) == 0;
  ::close(pidfd);
  return alive && parent == ::getpid();
}

ns::Result<int> listenAt(const std::string& path) {
  sockaddr_un where;
  if (!address(path, where)) return ns::failure(socketError(ENAMETOOLONG, "Cannot listen at " + path));
  const int fd = newSocket();
  if (fd < 0) return ns::failure(socketError(errno, "Cannot make a socket"));
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, 64) != 0) {
    // Saved first, because close may change errno.
    const int code = errno;
    ::close(fd);
    return ns::failure(socketError(code, "Cannot listen at " + path));
  }
  return fd;
}

ns::Result<int> connectTo(const std::string& path, Clock::duration timeout) {
  sockaddr_un where;
  if (!address(path, where)) return ns::failure(socketError(ENAMETOOLONG, "Cannot connect to " + path));
  const int fd = newSocket();
  if (fd < 0) return ns::failure(socketError(errno, "Cannot make a socket"));
  const auto fail = [&](int code) -> ns::Result<int> {
    ::close(fd);
    return ns::failure(socketError(code, "Cannot connect to " + path));
  };
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    // EINPROGRESS only means that the connection is not settled yet; other codes are final.
    if (errno != EINPROGRESS) return fail(errno);
    pollfd writable{.fd = fd, .events = POLLOUT, .revents = 0};
    const int ready = ::poll(&writable, 1, millisecondsUntil(Clock::now() + timeout));
    if (ready <= 0) return fail(ready == 0 ? ETIMEDOUT : errno);
    int error = 0;
    socklen_t length = sizeof error;
    // Becoming writable does not mean success: a failed attempt ends the wait too, and its code is
    // read from the socket here.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return fail(errno);
    if (error != 0) return fail(error);
  }
  // The path does not tell who listens there, so the descriptor is handed out only after this
  // check.
  if (!peerIsThisUser(fd)) return fail(EPERM);
  return fd;
}

int acceptPeer(int listening) {
  for (;;) {
    const int fd = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // A peer of another user is dropped and the next one tried, so the caller sees -1 only when
    // accept itself fails, including when no one is waiting.
    if (peerIsThisUser(fd)) return fd;
    ::close(fd);
  }
}

WriteResult writeFrame(int fd, std::string_view payload, Clock::time_point deadline) {
  // A payload of 300 bytes gets the prefix 0, 0, 1, 44.
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::string frame{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                    static_cast<char>(length)};
  frame.append(payload);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // May take only part of the frame; sent marks where to go on. MSG_NOSIGNAL turns a closed peer
    // into an error code instead of a SIGPIPE, which would end the process by default.
    const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return WriteResult::closed;
    pollfd writable{.fd = fd, .events = POLLOUT, .revents = 0};
    const int ready = ::poll(&writable, 1, millisecondsUntil(deadline));
    // Part of the frame may already be out, so another frame on this socket would be read as the
    // rest of it. The deadline counts only while the socket is full.
    if (ready == 0) return WriteResult::timedOut;
    if (ready < 0 && errno != EINTR) return WriteResult::closed;
    if (writable.revents & (POLLERR | POLLHUP | POLLNVAL)) return WriteResult::closed;
  }
  return WriteResult::written;
}

bool FrameReader::fill(int fd) {
  std::uint8_t chunk[65536];
  // Never more than one frame's worth ahead: a flooding peer cannot make the buffer grow without end.
  while (buffer_.size() <= maximumFrameLength + 4) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      append({chunk, static_cast<std::size_t>(n)});
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // True means nothing more for now, false that the peer closed or the read failed. Bytes
    // gathered before a false stay in the buffer, so next can still return complete frames from
    // them.
    return n < 0 && errno == EAGAIN;
  }
  return true;
}

FrameReader::Next FrameReader::next(std::vector<std::uint8_t>& payload) {
  if (buffer_.size() < 4) return Next::incomplete;
  const std::uint32_t length = std::uint32_t{buffer_[0]} << 24 | std::uint32_t{buffer_[1]} << 16 |
                               std::uint32_t{buffer_[2]} << 8 | std::uint32_t{buffer_[3]};
  // Checked as soon as the prefix is there, so an oversized frame is refused without waiting for
  // its body. The bytes stay, and asking again gives the same answer.
  if (length == 0 || length > maximumFrameLength) return Next::malformed;
  // The first check guarantees at least four bytes, so the subtraction cannot wrap.
  if (buffer_.size() - 4 < length) return Next::incomplete;
  payload.assign(buffer_.begin() + 4, buffer_.begin() + 4 + length);
  // Removes prefix and payload together, 304 bytes for a payload of 300, so the buffer begins at
  // the next prefix.
  buffer_.erase(buffer_.begin(), buffer_.begin() + 4 + length);
  return Next::frame;
}

}  // namespace ns::ipc
