/*
 * Opens TCP connections without blocking the caller and reports the outcome on the delegate queue.
 * The name lookup runs on a global queue and hands its addresses to resolved, which starts a
 * non-blocking connect; the watcher thread then calls connectFinished, which reports success or
 * moves on to the next address. Lookup, timer and watcher all carry an attempt number and are
 * ignored once it is out of date. One mutex guards the connection state and another the waiting
 * callbacks; deliver takes the second while the first is held, so drain must never hold them the
 * other way round.
 */
#include "Platform/Network/TCPClientSocket.h"

#include <fmt/format.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "Platform/Base/Fatal.h"

namespace ns {
namespace {

ErrorRef ownError(std::int64_t code, const std::string& description) {
  return Error::make(TCPClientSocket::errorDomain, code, {{LocalizedDescriptionKey, description}});
}

ErrorRef posixError(int code) {
  return Error::make("NSPOSIXErrorDomain", code, {{LocalizedDescriptionKey, std::string(std::strerror(code))}});
}

// The one thread that waits for the connects of every socket of the process.
class ConnectWatcher {
 public:
  static ConnectWatcher& shared() {
    // Never destroyed: sockets may still be released while the process exits.
    static ConnectWatcher* const watcher = new ConnectWatcher;
    return *watcher;
  }

  // Runs with the socket's mutex held, so the order is socket first, watcher second. The weak
  // reference keeps a pending connect from prolonging the socket's life.
  void watch(int fd, std::weak_ptr<TCPClientSocket> socket, std::uint64_t attempt) {
    std::lock_guard lock(mutex_);
    // Tokens are not reused as descriptor numbers are, so an event already fetched for a closed
    // descriptor finds no entry and is skipped.
    const std::uint64_t token = nextToken_++;
    entries_[token] = {fd, std::move(socket), attempt};
    epoll_event event{};
    // A connected socket stays writable; without one-shot it would wake the thread again and
    // again.
    event.events = EPOLLOUT | EPOLLONESHOT;
    event.data.u64 = token;
    // A descriptor that fired once stays registered, disarmed, until its socket unwatches it.
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0 &&
        (errno != EEXIST || ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) != 0))
      entries_.erase(token);
  }

  void unwatch(int fd) {
    std::lock_guard lock(mutex_);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.fd == fd; });
  }

 private:
  struct Entry {
    int fd;
    std::weak_ptr<TCPClientSocket> socket;
    std::uint64_t attempt;
  };

  ConnectWatcher() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ < 0) ns::fatal(std::string("TCPClientSocket: cannot create an epoll descriptor: ") + std::strerror(errno));
    // The detached thread may use this for good, because the watcher is never destroyed.
    std::thread([this] { run(); }).detach();
  }

  [[noreturn]] void run() {
    epoll_event events[32];
    for (;;) {
      // An interrupted wait returns -1, which skips the inner loop and waits again.
      const int n = ::epoll_wait(epoll_, events, 32, -1);
      for (int i = 0; i < n; ++i) {
        Entry entry;
        {
          std::lock_guard lock(mutex_);
          const auto found = entries_.find(events[i].data.u64);
          if (found == entries_.end()) continue;
          entry = std::move(found->second);
          // No removal from the epoll set here: the number may already belong to a newer attempt.
          entries_.erase(found);
        }
        // Called with the watcher's mutex released: connectFinished takes the socket's mutex and
        // may come back into watch or unwatch.
        if (const auto socket = entry.socket.lock()) socket->connectFinished(entry.attempt);
      }
    }
  }

  const int epoll_;
  std::mutex mutex_;
  std::uint64_t nextToken_ = 1;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace

std::shared_ptr<TCPClientSocket> TCPClientSocket::make(std::shared_ptr<TCPClientSocketDelegate> delegate,
                                                       dispatch::QueueRef delegateQueue) {
  return std::make_shared<TCPClientSocket>(std::move(delegate), std::move(delegateQueue));
}

TCPClientSocket::TCPClientSocket(std::shared_ptr<TCPClientSocketDelegate> delegate, dispatch::QueueRef delegateQueue)
    : queue_(std::move(delegateQueue)), delegate_(std::move(delegate)) {
  if (!queue_) ns::fatal("TCPClientSocket: needs a delegate queue");
}

// Closes silently: callbacks still queued hold only a weak reference and are dropped.
TCPClientSocket::~TCPClientSocket() {
  std::lock_guard lock(mutex_);
  closeDescriptor();
}

Result<void> TCPClientSocket::connect(const std::string& host, std::uint16_t port, double timeout) {
  std::uint64_t attempt = 0;
  {
    std::lock_guard lock(mutex_);
    // An embedded NUL would cut the name short in getaddrinfo, so "a\0b" would look up "a".
    if (host.empty() || host.find('\0') != std::string::npos)
      return failure(ownError(badArgument, "The host name is empty or not a name"));
    if (state_ != State::idle) return failure(ownError(badArgument, "The socket is already connecting or connected"));
    state_ = State::resolving;
    attempt = ++attempt_;
    host_ = host;
    port_ = port;
  }
  const std::weak_ptr<TCPClientSocket> weak = weak_from_this();
  if (timeout > 0 && std::isfinite(timeout)) {
    // The cap keeps the conversion to clock ticks from overflowing: 3.2e7 seconds are 3.2e16
    // nanoseconds, and 64 bits hold about 9.2e18.
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(timeout, 3.2e7)));
    dispatch::Queue::global().asyncAfter(delay, [weak, attempt] {
      if (const auto socket = weak.lock()) socket->timedOut(attempt);
    });
  }
  dispatch::Queue::global().async([weak, attempt, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // This can block for long, so it runs on the worker with no lock held.
    const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    std::vector<std::vector<std::uint8_t>> addresses;
    for (const addrinfo* a = status == 0 ? found : nullptr; a; a = a->ai_next) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(a->ai_addr);
      addresses.emplace_back(bytes, bytes + a->ai_addrlen);
    }
    if (found) ::freeaddrinfo(found);
    if (const auto socket = weak.lock()) socket->resolved(attempt, status, std::move(addresses));
  });
  return {};
}

void TCPClientSocket::resolved(std::uint64_t attempt, int status, std::vector<std::vector<std::uint8_t>> addresses) {
  std::unique_lock lock(mutex_);
  if (attempt != attempt_ || state_ != State::resolving) return;
  if (status != 0 || addresses.empty()) {
    fail(lock, ownError(hostNotFound, fmt::format("The host \"{}\" cannot be found: {}", host_, ::gai_strerror(status))));
    return;
  }
  addresses_ = std::move(addresses);
  nextAddress_ = 0;
  // Each address that fails overwrites this, so the delegate hears the reason of the last one
  // tried.
  lastError_ = EHOSTUNREACH;
  state_ = State::connecting;
  if (!tryNextAddress(lock)) fail(lock, posixError(lastError_));
}

bool TCPClientSocket::tryNextAddress(std::unique_lock<std::mutex>&) {
  while (nextAddress_ < addresses_.size()) {
    // The index moves on before the try, so a later call from connectFinished resumes with the
    // following address.
    const auto& address = addresses_[nextAddress_++];
    const auto* where = reinterpret_cast<const sockaddr*>(address.data());
    const int fd = ::socket(where->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      lastError_ = errno;
      continue;
    }
    // A connect that succeeds at once also goes through the watcher, which finds it writable, so
    // success has a single path.
    if (::connect(fd, where, static_cast<socklen_t>(address.size())) == 0 || errno == EINPROGRESS) {
      fd_ = fd;
      ConnectWatcher::shared().watch(fd, weak_from_this(), attempt_);
      return true;
    }
    lastError_ = errno;
    ::close(fd);
  }
  return false;
}

void TCPClientSocket::connectFinished(std::uint64_t attempt) {
  std::unique_lock lock(mutex_);
  if (attempt != attempt_ || state_ != State::connecting || fd_ < 0) return;
  int error = 0;
  socklen_t length = sizeof error;
  // Being writable only means that the connect has settled; SO_ERROR tells how, with 0 for
  // success.
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error == 0) {
    state_ = State::connected;
    // Host and port are copied because a new connect may overwrite the members before the callback
    // runs.
    deliver([host = host_, port = port_](TCPClientSocketDelegate& delegate, TCPClientSocket& socket) {
      delegate.socketDidConnect(socket, host, port);
    });
    return;
  }
  lastError_ = error;
  closeDescriptor();
  if (!tryNextAddress(lock)) fail(lock, posixError(lastError_));
}

void TCPClientSocket::timedOut(std::uint64_t attempt) {
  std::unique_lock lock(mutex_);
  // The timer is not cancelled on success; it then finds the state connected and does nothing. One
  // time-out covers the lookup and all addresses together.
  if (attempt != attempt_ || (state_ != State::resolving && state_ != State::connecting)) return;
  fail(lock, ownError(connectTimeout, fmt::format("The connection to {} port {} timed out", host_, port_)));
}

void TCPClientSocket::fail(std::unique_lock<std::mutex>&, ErrorRef error) {
  closeDescriptor();
  state_ = State::idle;
  // Makes whatever is still pending stale: if attempt 1 fails the counter becomes 2, and the next
  // connect uses 3.
  ++attempt_;
  deliver([error = std::move(error)](TCPClientSocketDelegate& delegate, TCPClientSocket& socket) {
    delegate.socketDidDisconnect(socket, error);
  });
}

void TCPClientSocket::disconnect() {
  std::lock_guard lock(mutex_);
  if (state_ == State::idle) return;
  closeDescriptor();
  state_ = State::idle;
  ++attempt_;
  deliver([](TCPClientSocketDelegate& delegate, TCPClientSocket& socket) { delegate.socketDidDisconnect(socket, nullptr); });
}

void TCPClientSocket::clearDelegate() {
  // Declared before the lock so that the delegate is released after the mutex, as its destructor
  // may call into this socket.
  std::shared_ptr<TCPClientSocketDelegate> dropped;
  std::lock_guard lock(mutex_);
  dropped = std::move(delegate_);
}

bool TCPClientSocket::isConnected() const {
  std::lock_guard lock(mutex_);
  return state_ == State::connected;
}

void TCPClientSocket::closeDescriptor() {
  if (fd_ < 0) return;
  // Must precede the close, after which the number may belong to another descriptor.
  ConnectWatcher::shared().unwatch(fd_);
  ::close(fd_);
  fd_ = -1;
}

void TCPClientSocket::deliver(std::function<void(TCPClientSocketDelegate&, TCPClientSocket&)> callback) {
  std::lock_guard lock(callbackMutex_);
  callbacks_.push_back(std::move(callback));
  // At most one drain is queued or running, which is what keeps callbacks serial on a concurrent
  // queue.
  if (draining_) return;
  draining_ = true;
  queue_->async([weak = weak_from_this()] {
    if (const auto socket = weak.lock()) socket->drain();
  });
}

void TCPClientSocket::drain() {
  for (;;) {
    std::function<void(TCPClientSocketDelegate&, TCPClientSocket&)> callback;
    {
      std::lock_guard lock(callbackMutex_);
      if (callbacks_.empty()) {
        // Reset under the lock that saw the queue empty, so a callback added next starts a new
        // drain and is not stranded.
        draining_ = false;
        return;
      }
      callback = std::move(callbacks_.front());
      callbacks_.pop_front();
    }
    std::shared_ptr<TCPClientSocketDelegate> delegate;
    {
      std::lock_guard lock(mutex_);
      delegate = delegate_;
    }
    // No lock is held, so the delegate may call connect or disconnect from here. The delegate is
    // read anew for each callback, and the local reference keeps it alive during the call.
    if (delegate) callback(*delegate, *this);
  }
}

}  // namespace ns
