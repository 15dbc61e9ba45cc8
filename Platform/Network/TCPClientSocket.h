#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Error.h"

namespace ns {

class TCPClientSocket;

// What a client socket tells its delegate, always on the socket's delegate queue.
class TCPClientSocketDelegate {
 public:
  virtual ~TCPClientSocketDelegate() = default;
  virtual void socketDidConnect(TCPClientSocket& socket, const std::string& host, std::uint16_t port) = 0;
  // The attempt failed (an error) or the connection is closed (none).
  virtual void socketDidDisconnect(TCPClientSocket& socket, const ErrorRef& error) = 0;
};

// An asynchronous TCP client socket on non-blocking sockets. The name is resolved on a worker and
// each address is tried in turn; one process-wide epoll thread watches the connects. Failures of
// the attempt (refused, unreachable, timed out) always come through the disconnected callback;
// only bad arguments refuse at once. A socket's callbacks run one at a time and in order on its
// delegate queue, even a concurrent one; once the delegate is cleared, those still queued are
// dropped. After a disconnect the socket can connect again.
class TCPClientSocket : public std::enable_shared_from_this<TCPClientSocket> {
 public:
  static constexpr const char* errorDomain = "CorvixTCPClientSocketErrorDomain";
  enum ErrorCode : std::int64_t { badArgument = 1, connectTimeout = 2, hostNotFound = 3, closedBeforeConnecting = 4 };

  static std::shared_ptr<TCPClientSocket> make(std::shared_ptr<TCPClientSocketDelegate> delegate,
                                               dispatch::QueueRef delegateQueue);
  TCPClientSocket(std::shared_ptr<TCPClientSocketDelegate> delegate, dispatch::QueueRef delegateQueue);
  ~TCPClientSocket();
  TCPClientSocket(const TCPClientSocket&) = delete;
  TCPClientSocket& operator=(const TCPClientSocket&) = delete;

  // Starts an attempt; a time-out of zero, below or NaN means none of its own. Refuses at once
  // (in the socket's domain) an empty host or an attempt while one is under way or connected.
  Result<void> connect(const std::string& host, std::uint16_t port, double timeout = 0);
  // Ends an attempt or a connection, which reports the disconnected callback once, with no error.
  void disconnect();
  void clearDelegate();
  bool isConnected() const;

  // Called by the watcher thread.
  void connectFinished(std::uint64_t attempt);

 private:
  enum class State { idle, resolving, connecting, connected };
  void resolved(std::uint64_t attempt, int status, std::vector<std::vector<std::uint8_t>> addresses);
  void timedOut(std::uint64_t attempt);
  // Tries the next address; false when none is left. With the lock held.
  bool tryNextAddress(std::unique_lock<std::mutex>& lock);
  void fail(std::unique_lock<std::mutex>& lock, ErrorRef error);
  void closeDescriptor();
  void deliver(std::function<void(TCPClientSocketDelegate&, TCPClientSocket&)> callback);
  void drain();

  const dispatch::QueueRef queue_;
  mutable std::mutex mutex_;
  std::shared_ptr<TCPClientSocketDelegate> delegate_;
  State state_ = State::idle;
  std::uint64_t attempt_ = 0;
  std::string host_;
  std::uint16_t port_ = 0;
  std::vector<std::vector<std::uint8_t>> addresses_;
  std::size_t nextAddress_ = 0;
  int fd_ = -1;
  int lastError_ = 0;

  std::mutex callbackMutex_;
  std::deque<std::function<void(TCPClientSocketDelegate&, TCPClientSocket&)>> callbacks_;
  bool draining_ = false;
};

}  // namespace ns
