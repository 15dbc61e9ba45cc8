#pragma once

#include <chrono>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ObjC/Error.h"

// Unix-domain stream sockets between processes of one user, carrying length-prefixed frames.
// Every descriptor is non-blocking and closed on exec; every wait has a deadline.
namespace ns::ipc {

using Clock = std::chrono::steady_clock;

// The longest socket path the system takes, terminator excluded.
std::size_t maximumSocketPathLength();

// Whether the process at the other end runs as this user; false when that cannot be told.
bool peerIsThisUser(int fd);

// The process at the other end as the system recorded it when the socket connected; none when
// that cannot be told.
std::optional<pid_t> peerProcessIdentifier(int fd);

// Whether the process at the other end is a child of this process: its parent is read from
// /proc/<pid>/stat while a process descriptor holds it, so a reused process identifier cannot pass.
bool peerIsChildProcess(int fd);

// A listening socket bound at the path (mode 0600). The error's code is the system's error number.
ns::Result<int> listenAt(const std::string& path);

// A socket connected to the path whose peer is this user. Error codes: the system's error number
// (ENOENT, ECONNREFUSED, EAGAIN for a full backlog), ETIMEDOUT, or EPERM for another user's peer.
ns::Result<int> connectTo(const std::string& path, Clock::duration timeout);

// One waiting peer, or -1 when none waits. A peer of another user is closed before a byte of it is read.
int acceptPeer(int listening);

enum class WriteResult { written, timedOut, closed };
// Writes the length prefix and the payload before the deadline.
WriteResult writeFrame(int fd, std::string_view payload, Clock::time_point deadline);

// Collects a socket's bytes and cuts them into frames: a 32-bit big-endian length, then that many bytes.
class FrameReader {
 public:
  // Reads what the socket holds now, without waiting; false once the socket has ended or failed.
  bool fill(int fd);
  enum class Next { frame, incomplete, malformed };
  // A frame of zero length or over the limit is malformed.
  Next next(std::vector<std::uint8_t>& payload);
  void append(std::span<const std::uint8_t> bytes) { buffer_.insert(buffer_.end(), bytes.begin(), bytes.end()); }

 private:
  std::vector<std::uint8_t> buffer_;
};

}  // namespace ns::ipc
