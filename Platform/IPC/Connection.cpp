/*
 * Publishes a root object under a name as a Unix socket file, or connects to a name already
 * published. A Connection shares its State, guarded by one mutex, with a run loop source that
 * polls the sockets, accepts peers and lets each channel read its messages. Registration holds a
 * file lock on the folder from checking a name to binding it. Channels, ports and root objects are
 * taken out of the State under the mutex but let go after it, since their teardown can run other
 * code. The creating thread's run loop has to run for peers to be served.
 */
#include "Platform/IPC/Connection.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/IPC/ConnectionChannel.h"
#include "Platform/IPC/SocketFolder.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

using ipc::Clock;

// How long a registration waits for another process's registration to finish with the folder.
constexpr auto registrationLockTimeout = std::chrono::seconds(5);
// How long a registration tries to reach whoever holds a socket file already.
constexpr auto liveProbeTimeout = std::chrono::seconds(1);

// A negative wait becomes 0, and 1e12 becomes 3.2e7 seconds, about 370 days. NaN would pass
// straight through std::clamp, which is why the time-out setters store 0 in its place.
Clock::duration duration(double seconds) {
  // Past a year is as good as forever, and keeps the clock from overflowing.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::clamp(seconds, 0.0, 3.2e7)));
}

// The folder's lock file, held while a name is checked and bound; -1 when it cannot be had in time.
int lockFolder(const std::string& folder) {
  // O_NOFOLLOW refuses a symbolic link in place of the lock file. O_CLOEXEC keeps the descriptor
  // out of programs this process executes, which would otherwise go on holding the lock.
  const int fd = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  const auto deadline = Clock::now() + registrationLockTimeout;
  // flock has no time-out of its own, so the lock is tried without blocking, every 5 ms until the
  // deadline. Contention and an interrupting signal are worth another try; any other error gives
  // up at once.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
      ::close(fd);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The lock lasts as long as this descriptor stays open, so the caller releases it by closing the
  // descriptor.
  return fd;
}

// Whether the socket file may be bound: missing, or left by a process that no longer serves it.
bool claimSocketPath(const std::string& path) {
  struct stat status {};
  // lstat examines a symbolic link itself, not its target, so a link fails the socket test below
  // and is left in place.
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (!S_ISSOCK(status.st_mode)) return false;
  const auto probe = ipc::connectTo(path, liveProbeTimeout);
  if (probe) {
    ::close(*probe);
    return false;
  }
  // The file went away between lstat and the probe, so the name is free.
  if (probe.error()->code() == ENOENT) return true;
  // A refused connection means that nobody listens behind the file, which then has to be unlinked
  // before the path can be bound again. A time-out or any other error counts as a name in use.
  if (probe.error()->code() != ECONNREFUSED) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace

// What the connection, its run loop source and its channels share. Channels see it as a
// ConnectionHost through a weak pointer, so they do not keep it alive. The loop and the source are
// set once by the constructor and read without the mutex afterwards.
struct Connection::State final : ipc::ConnectionHost, std::enable_shared_from_this<Connection::State> {
  objc::Value rootObject() const override {
    std::lock_guard lock(mutex);
    return root;
  }
  Clock::duration requestTimeout() const override {
    std::lock_guard lock(mutex);
    return duration(requestSeconds);
  }
  Clock::duration replyTimeout() const override {
    std::lock_guard lock(mutex);
    return duration(replySeconds);
  }

  mutable std::mutex mutex;
  objc::Value root;
  double requestSeconds = defaultRequestTimeout;
  double replySeconds = defaultReplyTimeout;
  bool valid = true;
  bool client = false;
  bool childrenOnly = false;
  // The connection made to a registered name, and whether its death has been told.
  std::weak_ptr<Connection> owner;
  bool deathTold = false;
  objc::Ref<SocketPort> receivePort;
  objc::Ref<SocketPort> sendPort;
  std::vector<std::shared_ptr<ipc::ConnectionChannel>> channels;
  // A connection made to a registered name has one channel, kept here after it closes.
  std::shared_ptr<ipc::ConnectionChannel> clientChannel;
  std::shared_ptr<RunLoop> loop;
  std::shared_ptr<RunLoopEventSource> source;
};

namespace {

// Serves a connection's sockets in its thread's run loop: accepts peers on the listening socket
// and hands each channel what arrived on it.
class ConnectionSource final : public RunLoopEventSource {
 public:
  explicit ConnectionSource(std::weak_ptr<Connection::State> state) : state_(std::move(state)) {}

  // Lists the descriptors to poll: the listening socket first, if there is one, then one for each
  // open channel in the order of prepared_. dispatch() relies on that order to match results to
  // channels.
  Clock::duration prepare(std::vector<pollfd>& fds) override {
    prepared_.clear();
    listening_ = false;
    tellDeath_ = false;
    const auto state = state_.lock();
    if (!state) return std::chrono::hours(24);
    // Closed channels go after the lock is let go: the objects they still hold may be anything.
    std::vector<std::shared_ptr<ipc::ConnectionChannel>> closed;
    std::lock_guard lock(state->mutex);
    // Moves closed channels to the tail and keeps the open ones in order, so the tail can be moved
    // out and erased in one step.
    const auto open = std::stable_partition(state->channels.begin(), state->channels.end(),
                                            [](const auto& channel) { return channel->isOpen(); });
    closed.assign(std::make_move_iterator(open), std::make_move_iterator(state->channels.end()));
    state->channels.erase(open, state->channels.end());
    // deathTold is set under the mutex before anything is posted, so the death is told once.
    // invalidate() clears valid first, so a connection ended from this side does not report a lost
    // peer.
    if (state->client && state->valid && !state->deathTold && !state->clientChannel->isOpen()) {
      state->deathTold = true;
      tellDeath_ = true;
    }
    if (!state->client && state->receivePort && state->receivePort->isValid()) {
      listening_ = true;
      fds.push_back({.fd = state->receivePort->fileDescriptor(), .events = POLLIN, .revents = 0});
    }
    for (const auto& channel : state->channels) {
      prepared_.push_back(channel);
      fds.push_back({.fd = channel->port()->fileDescriptor(), .events = POLLIN, .revents = 0});
    }
    // With a death to tell, the zero wait lets the loop go on without waiting for a socket;
    // otherwise the source has no deadline of its own and a day stands for that.
    return tellDeath_ ? Clock::duration::zero() : std::chrono::hours(24);
  }

  bool dispatch(std::span<const pollfd> fds) override {
    const auto state = state_.lock();
    // The results of prepare() move into locals because serving a call may run this loop again,
    // and a nested prepare() would overwrite the members.
    const auto channels = std::move(prepared_);
    const bool listening = std::exchange(listening_, false);
    const bool tellDeath = std::exchange(tellDeath_, false);
    if (!state) return false;
    if (tellDeath) {
      // Observers may do anything, ending the connection or the process included.
      if (const auto owner = state->owner.lock())
        NotificationCenter::defaultCenter()->post(Connection::didDieNotification, objc::Value(owner->self()));
      return true;
    }
    bool ran = false;
    // With a listening socket, fds[0] belongs to it and channel 0 is at fds[1]; without one,
    // channel 0 is at fds[0].
    const std::size_t first = listening ? 1 : 0;
    if (listening && !fds.empty() && (fds[0].revents & POLLIN)) {
      accept(state);
      ran = true;
    }
    for (std::size_t i = 0; i < channels.size() && first + i < fds.size(); ++i) {
      // Any event goes to the channel, not only POLLIN: a hang-up or socket error has to reach
      // service() too, or the loop would keep waking for it.
      if (fds[first + i].revents == 0) continue;
      channels[i]->service();
      ran = true;
    }
    return ran;
  }

 private:
  static void accept(const std::shared_ptr<Connection::State>& state) {
    objc::Ref<SocketPort> listening;
    {
      std::lock_guard lock(state->mutex);
      if (!state->valid) return;
      listening = state->receivePort;
    }
    if (!listening) return;
    // Takes all the peers that are waiting, until acceptPeer() returns a negative value.
    for (int fd; (fd = ipc::acceptPeer(listening->fileDescriptor())) >= 0;) {
      bool childrenOnly = false;
      {
        // Read again for each peer, so a change of the setting applies from the next one on.
        std::lock_guard lock(state->mutex);
        childrenOnly = state->childrenOnly;
      }
      if (childrenOnly && !ipc::peerIsChildProcess(fd)) {
        ::close(fd);
        continue;
      }
      auto channel = std::make_shared<ipc::ConnectionChannel>(SocketPort::make(fd), state);
      std::lock_guard lock(state->mutex);
      // invalidate() may have emptied the channel list while this peer was being accepted. The new
      // channel is then dropped, and its destructor closes it after the mutex is let go.
      if (!state->valid) return;
      state->channels.push_back(std::move(channel));
    }
  }

  std::weak_ptr<Connection::State> state_;
  std::vector<std::shared_ptr<ipc::ConnectionChannel>> prepared_;
  bool listening_ = false;
  bool tellDeath_ = false;
};

// Ties the state to the run loop of the calling thread. The source gets only a weak pointer back,
// because the state owns the source and a strong one would keep both alive for good.
void attach(const std::shared_ptr<Connection::State>& state) {
  state->loop = std::static_pointer_cast<RunLoop>(RunLoop::current().self());
  state->source = std::make_shared<ConnectionSource>(state);
  state->loop->addEventSource(state->source, RunLoop::commonModes);
}

}  // namespace

OBJC_CLASS(Connection, "NSConnection",
           .alloc = objc::allocate<Connection>,
           .instanceMethods = {
                {"rootObject", &Connection::rootObject},
                {"setRootObject:", &Connection::setRootObject},
                {"requestTimeout", &Connection::requestTimeout},
                {"setRequestTimeout:", &Connection::setRequestTimeout},
                {"replyTimeout", &Connection::replyTimeout},
                {"setReplyTimeout:", &Connection::setReplyTimeout},
                {"isValid", &Connection::isValid},
                {"registerName:", &Connection::registerName},
                {"invalidate", &Connection::invalidate},
                {"receivePort", &Connection::receivePort},
                {"sendPort", &Connection::sendPort},
                {"rootProxy", &Connection::rootProxy},
                {"servesChildProcessesOnly", &Connection::servesChildProcessesOnly},
                {"setServesChildProcessesOnly:", &Connection::setServesChildProcessesOnly},
            },
           .classMethods = {
                {"connectionWithRegisteredName:host:",
                 [](const std::string& name, const std::optional<std::string>& host) -> objc::Ref<Connection> {
                   // Only this machine's names can be reached.
                   if (host && !host->empty()) return nullptr;
                   return Connection::connectionWithRegisteredName(name);
                 }},
            });

Connection::Connection() : state_(std::make_shared<State>()) { attach(state_); }

Connection::~Connection() { invalidate(); }

objc::Ref<Connection> Connection::connectionWithRegisteredName(const std::string& name) {
  const std::string path = socketPath(name);
  if (path.empty()) return nullptr;
  const auto fd = ipc::connectTo(path, duration(connectTimeout));
  if (!fd) return nullptr;
  auto connection = make();
  auto& state = *connection->state_;
  auto port = SocketPort::make(*fd);
  std::lock_guard lock(state.mutex);
  state.client = true;
  state.owner = connection;
  state.receivePort = port;
  // One socket carries both directions, so both ports are the same object; invalidate() compares
  // them to avoid ending it twice.
  state.sendPort = port;
  state.clientChannel = std::make_shared<ipc::ConnectionChannel>(port, connection->state_);
  state.channels.push_back(state.clientChannel);
  // The loop may already be waiting on its earlier descriptors; waking it lets prepare() add the
  // new one.
  state.loop->wakeUp();
  return connection;
}

bool Connection::isValidName(const std::string& name) {
  // Barring a leading dot rules out ".." and the folder's own ".lock". The set below has no "/",
  // so a name cannot lead out of the folder.
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

std::string Connection::socketPath(const std::string& name) {
  if (!isValidName(name)) return {};
  const auto folder = ipc::socketFolder();
  if (!folder) return {};
  std::string path = *folder + "/" + name;
  // A path too long for a socket address gives the same empty result as an invalid name, and
  // callers test only for that.
  return path.size() <= ipc::maximumSocketPathLength() ? path : std::string();
}

objc::Value Connection::rootObject() const { return state_->rootObject(); }

void Connection::setRootObject(const objc::Value& root) {
  // Declared before the lock, so the old root is released after the mutex is let go; its
  // destructor could call back into this connection.
  objc::Value previous;
  std::lock_guard lock(state_->mutex);
  previous = std::exchange(state_->root, root);
}

double Connection::requestTimeout() const {
  std::lock_guard lock(state_->mutex);
  return state_->requestSeconds;
}

void Connection::setRequestTimeout(double seconds) {
  std::lock_guard lock(state_->mutex);
  state_->requestSeconds = std::isnan(seconds) ? 0 : seconds;
}

double Connection::replyTimeout() const {
  std::lock_guard lock(state_->mutex);
  return state_->replySeconds;
}

void Connection::setReplyTimeout(double seconds) {
  std::lock_guard lock(state_->mutex);
  state_->replySeconds = std::isnan(seconds) ? 0 : seconds;
}

bool Connection::isValid() const {
  std::lock_guard lock(state_->mutex);
  if (!state_->valid) return false;
  // A connection made to a name also stops being valid when its channel closes, even if nobody has
  // called invalidate().
  return !state_->client || state_->clientChannel->isOpen();
}

bool Connection::registerName(const std::string& name) {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->valid || state_->client || state_->receivePort) return false;
  }
  const std::string path = socketPath(name);
  if (path.empty()) return false;
  // The text before the last slash is the folder: "/run/x/demo" gives "/run/x". Holding its lock
  // from the check to the bind keeps two cooperating processes from both finding the name free.
  const int lock = lockFolder(path.substr(0, path.rfind('/')));
  if (lock < 0) return false;
  bool registered = false;
  if (claimSocketPath(path)) {
    if (const auto fd = ipc::listenAt(path)) {
      auto port = SocketPort::make(*fd, path);
      std::lock_guard guard(state_->mutex);
      // The mutex was not held during the file work, so invalidate() may have run meanwhile; the
      // new port is then dropped and the registration fails.
      if (state_->valid) {
        state_->receivePort = port;
        state_->sendPort = port;
        registered = true;
      }
    }
  }
  ::close(lock);
  // The loop has to prepare again before it polls the new listening socket.
  if (registered) state_->loop->wakeUp();
  return registered;
}

void Connection::invalidate() {
  objc::Value root;
  objc::Ref<SocketPort> receive;
  objc::Ref<SocketPort> send;
  std::vector<std::shared_ptr<ipc::ConnectionChannel>> channels;
  {
    std::lock_guard lock(state_->mutex);
    // Makes a repeated call harmless, including the one from the destructor after an explicit
    // invalidate().
    if (!state_->valid) return;
    // The peer can no longer reach the offered object, then the connection and its ports end.
    root = std::exchange(state_->root, objc::Value());
    state_->valid = false;
    receive = state_->receivePort;
    send = state_->sendPort;
    channels.swap(state_->channels);
  }
  if (receive && receive->isValid()) receive->invalidate();
  if (send && send != receive && send->isValid()) send->invalidate();
  // Closing releases the objects lent to the peer, whose destructors may use this connection, so
  // the mutex must not be held here.
  for (const auto& channel : channels) channel->close();
  state_->loop->removeEventSource(state_->source);
}

bool Connection::servesChildProcessesOnly() const {
  std::lock_guard lock(state_->mutex);
  return state_->childrenOnly;
}

void Connection::setServesChildProcessesOnly(bool only) {
  std::lock_guard lock(state_->mutex);
  state_->childrenOnly = only;
}

objc::Ref<SocketPort> Connection::receivePort() const {
  std::lock_guard lock(state_->mutex);
  return state_->receivePort;
}

objc::Ref<SocketPort> Connection::sendPort() const {
  std::lock_guard lock(state_->mutex);
  return state_->sendPort;
}

objc::Value Connection::rootProxy() {
  std::shared_ptr<ipc::ConnectionChannel> channel;
  {
    std::lock_guard lock(state_->mutex);
    channel = state_->clientChannel;
  }
  // A connection that serves a name has no peer of its own to ask.
  if (!channel) return objc::Value();
  // Runs without the mutex, because call() asks the State for its time-outs and those lock the
  // same mutex. The client channel is kept after invalidate(), so a later call raises from the
  // closed channel instead of returning nil.
  return channel->call(0, "rootObject", {});
}

}  // namespace ns
