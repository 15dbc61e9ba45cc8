/*
 * Carries method calls between an application and its service process as length-prefixed frames
 * over a socket pair. On the client end a proxy turns a selector into a request, files the reply
 * block under a sequence number and writes the frame; a reader thread later matches the answer to
 * that number and runs the block. On the service end the same loop checks each request against the
 * exported interface and runs it on the main queue. Calls are refused until resume has run. mutex_
 * guards the state the threads share, and a pipe wakes the reader out of poll.
 */
#include "Platform/IPC/XPCConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/IPC/MessageCoding.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

extern char** environ;

namespace ns {
namespace {

using C = XPCConnection;
using Clock = Task::Clock;

// Applies to one whole frame; when it runs out, write returns false and sendRequest fails the
// calls still waiting.
constexpr auto writeTimeout = std::chrono::seconds(30);
constexpr auto reapGrace = std::chrono::seconds(2);

// Guards both overrides below, the reply limit as well as the folder.
std::mutex folderMutex;
std::optional<std::filesystem::path> folderOverride;
std::optional<double> replyLimitOverride;

// Only values and errors cross: no object of either side is ever lent to the other.
const ipc::ObjectCoding valuesOnly{
    .reference = [](const objc::Id&) -> ipc::ObjectReference {
      // While a request is encoded this ends in sendRequest's catch, so the caller's error handler
      // gets the reason. While a reply is encoded the block in serve catches it and sends an error
      // reply instead.
      throw Exception("NSInvalidArgumentException", "Only values and errors cross a service connection");
    },
    .object = [](const ipc::ObjectReference&) -> objc::Id { return nullptr; },
};

ErrorRef cocoaError(std::int64_t code, std::string description) {
  return Error::make("NSCocoaErrorDomain", code, {{LocalizedDescriptionKey, objc::Value(std::move(description))}});
}

// A folder that cannot be opened gives an empty loop and so no service. The first bundle with the
// right identifier decides: if its executable name is unusable, the search stops there.
std::optional<std::filesystem::path> serviceExecutable(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".xpc") continue;
    const auto bundle = Bundle::atPath(entry.path());
    if (!bundle || bundle->bundleIdentifier() != name) continue;
    const objc::Value named = bundle->objectForInfoDictionaryKey("CFBundleExecutable");
    const auto* executable = named.string();
    // The name must be a single path component, so "tools/run" is refused and cannot lead to
    // another folder.
    if (!executable || executable->empty() || executable->find('/') != std::string::npos) return std::nullopt;
    return entry.path() / "Contents" / "MacOS" / *executable;
  }
  return std::nullopt;
}

std::map<std::string, std::string> environmentWith(const std::string& name, const std::string& value) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    // Splits at the first equals sign only: "A=B=C" gives the name A and the value "B=C". An entry
    // that starts with the sign has no name and is dropped.
    if (equals != std::string::npos && equals > 0) variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  variables[name] = value;
  return variables;
}

// Waits for the child to end on its own, then kills it; never on a caller's thread.
void reapInBackground(std::unique_ptr<Task> task) {
  if (!task) return;
  std::thread([task = std::move(task)] {
    const auto until = Clock::now() + reapGrace;
    // Checks about every 20 ms, so a child that exits by itself is collected soon after; past the
    // two seconds it is killed and then waited for, which leaves no zombie behind.
    while (!task->reapIfExited()) {
      if (Clock::now() >= until) {
        task->signal(SIGKILL);
        task->waitUntilExit();
        return;
      }
      ::poll(nullptr, 0, 20);
    }
  }).detach();
}

bool isQueue(const objc::Value& value) {
  const auto* object = value.object();
  return object && std::dynamic_pointer_cast<dispatch::Queue>(*object);
}

}  // namespace

OBJC_CLASS(XPCConnection, "NSXPCConnection", .alloc = objc::allocate<XPCConnection>,
           .instanceMethods = {
               {"initWithServiceName:", &C::initWithServiceName},
               {"serviceName", &C::serviceName},
               {"remoteObjectInterface", &C::remoteObjectInterface},
               {"setRemoteObjectInterface:", &C::setRemoteObjectInterface},
               {"exportedInterface", &C::exportedInterface},
               {"setExportedInterface:", &C::setExportedInterface},
               {"exportedObject", &C::exportedObject},
               {"setExportedObject:", &C::setExportedObject},
               {"resume", &C::resume},
               {"invalidate", &C::invalidate},
               {"remoteObjectProxyWithErrorHandler:",
                [](C& self, std::function<void(ErrorRef)> handler) { return self.remoteObjectProxyWithErrorHandler(std::move(handler)); }},
           });

objc::Ref<XPCConnection> XPCConnection::make(std::string serviceName) {
  auto connection = std::make_shared<XPCConnection>();
  connection->initWithServiceName(std::move(serviceName));
  return connection;
}

// The connection takes over the descriptor and closes it in closeSocket. serviceEnd_ makes resume
// skip the launch and makes readLoop pass frames to serve.
objc::Ref<XPCConnection> XPCConnection::makeServiceEnd(int socket) {
  auto connection = std::make_shared<XPCConnection>();
  connection->serviceEnd_ = true;
  connection->socket_ = socket;
  return connection;
}

XPCConnection::~XPCConnection() {
  invalidate();
  if (reader_.joinable()) {
    // The reader's closure holds a strong reference, so the last one may be dropped on the reader
    // thread itself, where a join would wait for its own end. It also means that a resumed
    // connection lives on until its loop ends, even when nobody else holds it.
    if (reader_.get_id() == std::this_thread::get_id())
      reader_.detach();
    else
      reader_.join();
  }
  closeSocket();
  // The pipe stays open until here, not just until the loop ends, because invalidate and
  // sendRequest may still write to it, and a closed number could by then belong to another file.
  for (int& fd : wake_)
    if (fd >= 0) ::close(std::exchange(fd, -1));
  reapInBackground(std::move(task_));
}

void XPCConnection::initWithServiceName(std::string serviceName) { serviceName_ = std::move(serviceName); }

void XPCConnection::setServicesFolder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(folderMutex);
  folderOverride = std::move(folder);
}

std::filesystem::path XPCConnection::servicesFolder() {
  std::lock_guard lock(folderMutex);
  return folderOverride ? *folderOverride : Bundle::main()->bundlePath() / "Contents" / "XPCServices";
}

void XPCConnection::setReplyLimit(std::optional<double> seconds) {
  std::lock_guard lock(folderMutex);
  replyLimitOverride = seconds;
}

double XPCConnection::replyLimit() {
  {
    std::lock_guard lock(folderMutex);
    // Zero or a negative override counts as none: with an override of -1 and no positive user
    // default the result is 600.
    if (replyLimitOverride && *replyLimitOverride > 0) return *replyLimitOverride;
  }
  const double limit = UserDefaults::standardUserDefaults()->doubleForKey(replyLimitKey);
  return limit > 0 ? limit : defaultReplyLimit;
}

objc::Ref<XPCInterface> XPCConnection::remoteObjectInterface() const {
  std::lock_guard lock(mutex_);
  return remoteInterface_;
}
void XPCConnection::setRemoteObjectInterface(objc::Ref<XPCInterface> interface) {
  std::lock_guard lock(mutex_);
  remoteInterface_ = std::move(interface);
}
objc::Ref<XPCInterface> XPCConnection::exportedInterface() const {
  std::lock_guard lock(mutex_);
  return exportedInterface_;
}
void XPCConnection::setExportedInterface(objc::Ref<XPCInterface> interface) {
  std::lock_guard lock(mutex_);
  exportedInterface_ = std::move(interface);
}
objc::Value XPCConnection::exportedObject() const {
  std::lock_guard lock(mutex_);
  return exportedObject_;
}
void XPCConnection::setExportedObject(objc::Value object) {
  std::lock_guard lock(mutex_);
  exportedObject_ = std::move(object);
}

std::optional<pid_t> XPCConnection::processIdentifier() const {
  std::lock_guard lock(mutex_);
  if (!task_) return std::nullopt;
  return task_->processIdentifier();
}

ErrorRef XPCConnection::connectionError(std::int64_t code) const {
  if (code == invalidCode)
    return cocoaError(code, "Couldn't communicate with a helper application.");
  return cocoaError(code, "The connection to service named " + serviceName_ + " was interrupted.");
}

void XPCConnection::resume() {
  {
    std::lock_guard lock(mutex_);
    // Both flags are final, so a connection runs once at most, and one invalidated beforehand
    // never starts.
    if (resumed_ || invalidated_) return;
    resumed_ = true;
    // Non-blocking on both ends: the reader drains the pipe until a read finds nothing, and a
    // writer must not hang on a full pipe, which wakes the reader anyway.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      startError_ = connectionError(invalidCode);
      return;
    }
  }
  // Runs without the lock, since startClient takes mutex_ itself and the mutex is not recursive.
  if (!serviceEnd_) startClient();
  std::lock_guard lock(mutex_);
  // An invalidate that came during the launch does not stop the reader from starting: its loop
  // breaks at once and then closes the socket and reaps the child.
  if (startError_ || socket_ < 0) return;
  reader_ = std::thread([self = std::static_pointer_cast<XPCConnection>(this->self())] { self->readLoop(); });
}

// Failures are kept in startError_ instead of being returned; sendRequest hands that error to the
// handler of each later call.
void XPCConnection::startClient() {
  const auto executable = serviceExecutable(servicesFolder(), serviceName_);
  int pair[2] = {-1, -1};
  if (!executable || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
    std::lock_guard lock(mutex_);
    startError_ = connectionError(invalidCode);
    return;
  }
  // XPCListener::start parses the "3" in the child's environment, so it must be the number under
  // which the child receives the passed descriptor.
  TaskConfiguration configuration{
      .executable = executable->string(),
      .environment = environmentWith(descriptorVariable, "3"),
      .discardStandardInput = true,
      .passedDescriptor = pair[1],
  };
  // The child's end is closed here whether or not the launch worked. If this process kept a copy,
  // the reader would never see the end of the stream when the service exits.
  auto task = Task::launch(configuration);
  ::close(pair[1]);
  std::lock_guard lock(mutex_);
  if (!task) {
    ::close(pair[0]);
    startError_ = connectionError(invalidCode);
    return;
  }
  task_ = std::move(*task);
  socket_ = pair[0];
}

// Only sets the flag and wakes the reader, which does the failing, closing and reaping, so the
// caller does not wait for them. Before resume there is no pipe, and the flag alone has effect.
void XPCConnection::invalidate() {
  std::lock_guard lock(mutex_);
  if (invalidated_) return;
  invalidated_ = true;
  if (wake_[1] >= 0) {
    const char stop = 'x';
    [[maybe_unused]] const auto written = ::write(wake_[1], &stop, 1);
  }
}

void XPCConnection::closeSocket() {
  std::lock_guard lock(mutex_);
  // Setting the field to -1 makes a second call harmless; both the end of readLoop and the
  // destructor come here.
  if (socket_ >= 0) ::close(std::exchange(socket_, -1));
}

bool XPCConnection::write(const std::string& payload) {
  // writing_ is held for the whole frame so that frames from several threads do not mix. mutex_ is
  // held only to read the descriptor, so a slow write does not block the reader's bookkeeping.
  // Where both are needed, writing_ comes first.
  std::lock_guard lock(writing_);
  int fd;
  {
    std::lock_guard state(mutex_);
    fd = socket_;
  }
  return fd >= 0 && ipc::writeFrame(fd, payload, Clock::now() + writeTimeout) == ipc::WriteResult::written;
}

objc::Value XPCConnection::remoteObjectProxyWithErrorHandler(ErrorHandler handler) {
  const auto interface = remoteObjectInterface();
  if (!interface) return objc::Value();
  // The proxy holds the connection weakly and does not keep it alive. It keeps the interface it
  // was made with, so a later setRemoteObjectInterface affects new proxies only.
  std::weak_ptr<XPCConnection> weak = std::static_pointer_cast<XPCConnection>(self());
  return objc::ForeignObject::make(
      {interface->protocolName()},
      [weak, interface, handler](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        const auto connection = weak.lock();
        if (!connection || !interface->declares(selector)) {
          if (handler) handler(cocoaError(invalidCode, "Couldn't communicate with a helper application."));
          return objc::Value();
        }
        return connection->sendRequest(selector, args, handler);
      });
}

// Returns nil in every case; results come through the reply block. Refusals found before the write
// reach the handler on the calling thread.
objc::Value XPCConnection::sendRequest(const objc::Selector& selector, std::span<const objc::Value> args,
                                       const ErrorHandler& failed) {
  const auto fail = [&](ErrorRef error) {
    if (failed) failed(std::move(error));
    return objc::Value();
  };
  ipc::Message message;
  message.selector = selector.name();
  objc::BlockRef reply;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The block itself stays here; its slot is sent empty with target set to 1. A call with two
    // values and a block thus still sends three arguments, which serve compares with the
    // selector's argument count.
    if (i + 1 == args.size() && args[i].block()) {
      reply = *args[i].block();
      message.target = 1;
      message.arguments.emplace_back();
    } else {
      message.arguments.push_back(isQueue(args[i]) ? objc::Value() : args[i]);
    }
  }
  std::string payload;
  ErrorRef refused;
  {
    std::lock_guard lock(mutex_);
    if (startError_)
      refused = startError_;
    else if (!resumed_ || invalidated_ || socket_ < 0)
      refused = connectionError(invalidCode);
    else
      message.sequence = nextSequence_++;
  }
  if (refused) return fail(refused);
  try {
    payload = ipc::encodeMessage(message, valuesOnly);
  } catch (const Exception& e) {
    return fail(cocoaError(invalidCode, e.reason()));
  }
  if (payload.size() > ipc::maximumFrameLength)
    return fail(cocoaError(invalidCode, "The message is larger than a service connection carries."));
  if (reply) {
    const auto seconds = std::chrono::duration<double>(replyLimit());
    std::lock_guard lock(mutex_);
    // Must be filed before the write: a quick service could answer before write returns, and
    // readLoop drops replies that have no entry.
    pending_[message.sequence] = {reply, failed, Clock::now() + std::chrono::duration_cast<Clock::duration>(seconds)};
    // The reader may be asleep without a timeout or until a later deadline; the byte makes it
    // compute the wait anew.
    const char recompute = 'p';
    [[maybe_unused]] const auto written = ::write(wake_[1], &recompute, 1);
  }
  // All calls share the socket and a frame may have been cut short, so every waiting call fails,
  // not just this one.
  if (!write(payload)) failAll(interruptedCode);
  return objc::Value();
}

void XPCConnection::failAll(std::int64_t code) {
  // Taking the whole map under the lock means no entry can be answered twice, and the handlers run
  // unlocked, so they may call back into the connection.
  std::map<std::uint64_t, Pending> failing;
  {
    std::lock_guard lock(mutex_);
    failing.swap(pending_);
  }
  const auto error = connectionError(code);
  for (auto& [sequence, pending] : failing)
    if (pending.failed) pending.failed(error);
}

void XPCConnection::readLoop() {
  ipc::FrameReader reader;
  bool ended = false;
  while (!ended) {
    int fd;
    // With no call waiting, poll sleeps until bytes or a wake-up come.
    int timeout = -1;
    {
      std::lock_guard lock(mutex_);
      fd = socket_;
      if (invalidated_ || fd < 0) break;
      if (!pending_.empty()) {
        const auto first = std::ranges::min_element(pending_, {}, [](const auto& p) { return p.second.deadline; })->second.deadline;
        // Rounded up, so 2.3 ms left waits 3 ms; rounding down would end in zero timeouts and a
        // busy loop just before the deadline. A passed deadline gives 0, and long waits are cut
        // into pieces: 600 s takes about ten polls of 60 s.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()).count();
        timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
      }
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno == EINTR) continue;
    // Handled before the socket, so an invalidate takes effect ahead of unread frames. The bytes'
    // values are not looked at; the next pass reads the flag and the deadlines under the lock.
    if (fds[1].revents & POLLIN) {
      char bytes[64];
      while (::read(wake_[0], bytes, sizeof bytes) > 0) {
      }
      continue;
    }
    if (ready == 0) {
      bool expired = false;
      {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        expired = std::ranges::any_of(pending_, [&](const auto& p) { return p.second.deadline <= now; });
      }
      // One overdue call ends the whole connection: the others waiting fail with it, and the
      // service is reaped.
      if (expired) break;
      continue;
    }
    // The frames already collected are still cut and handled below, so a reply sent just before
    // the service exits is not lost.
    if (!reader.fill(fd)) ended = true;
    std::vector<std::uint8_t> payload;
    for (auto next = reader.next(payload); next != ipc::FrameReader::Next::incomplete; next = reader.next(payload)) {
      if (next == ipc::FrameReader::Next::malformed) {
        ended = true;
        break;
      }
      if (serviceEnd_) {
        if (!serve(std::move(payload))) {
          ended = true;
          break;
        }
        continue;
      }
      auto message = ipc::decodeMessage(payload, valuesOnly);
      if (!message || (message->type != ipc::MessageType::reply && message->type != ipc::MessageType::exception)) {
        ended = true;
        break;
      }
      // The entry is removed under the lock but its block runs outside it, so the block can make
      // further calls.
      std::optional<Pending> answered;
      {
        std::lock_guard lock(mutex_);
        if (auto it = pending_.find(message->sequence); it != pending_.end()) {
          answered = std::move(it->second);
          pending_.erase(it);
        }
      }
      // A reply nobody waits for (a second one) changes nothing.
      if (!answered) continue;
      const auto* values = message->result.array();
      // Fails this call alone; the connection goes on.
      if (message->type == ipc::MessageType::exception || !values) {
        if (answered->failed) answered->failed(connectionError(interruptedCode));
        continue;
      }
      (*answered->reply)(std::span<const objc::Value>(*values));
    }
  }
  // The order matters. Closing the socket shows the peer the end of the stream, so a service can
  // exit by itself within the grace that starts at the last step. The ended handler may end the
  // process, in which case nothing after it runs.
  failAll(interruptedCode);
  closeSocket();
  // Read without a lock, so the handler must be set before resume.
  if (endedHandler_) std::exchange(endedHandler_, nullptr)();
  std::unique_ptr<Task> task;
  {
    std::lock_guard lock(mutex_);
    task = std::move(task_);
  }
  reapInBackground(std::move(task));
}

// Runs on the reader thread and only checks and queues the call; the exported object is used on
// the main queue. The object is read when the request arrives, so replacing it affects later
// requests only.
bool XPCConnection::serve(std::vector<std::uint8_t> payload) {
  auto message = ipc::decodeMessage(payload, valuesOnly);
  const auto interface = exportedInterface();
  const auto target = exportedObject();
  const bool acceptable = message && message->type == ipc::MessageType::request && interface &&
                          interface->declares(objc::Selector(message->selector)) &&
                          objc::Selector(message->selector).argumentCount() == message->arguments.size();
  if (!acceptable) return false;
  auto args = std::move(message->arguments);
  if (message->target == 1 && !args.empty()) {
    std::weak_ptr<XPCConnection> weak = std::static_pointer_cast<XPCConnection>(self());
    // Shared by all copies of the block: the first call to set it sends the reply, and later ones
    // do nothing, even from another thread.
    auto once = std::make_shared<std::atomic<bool>>(false);
    const auto sequence = message->sequence;
    args.back() = objc::Block::make([weak, once, sequence](std::span<const objc::Value> values) -> objc::Value {
      const auto connection = weak.lock();
      if (!connection || once->exchange(true)) return objc::Value();
      ipc::Message reply;
      reply.type = ipc::MessageType::reply;
      reply.sequence = sequence;
      reply.result = objc::Array(values.begin(), values.end());
      std::string encoded;
      try {
        encoded = ipc::encodeMessage(reply, valuesOnly);
      } catch (const Exception&) {
      }
      // Empty means that encoding threw, so one test covers both failures. The substitute carries
      // nil and then the error, and the client's call is still answered.
      if (encoded.empty() || encoded.size() > ipc::maximumFrameLength) {
        reply.result = objc::Array{objc::Value(), objc::Value(cocoaError(invalidCode, "The reply is larger than a service connection carries."))};
        encoded = ipc::encodeMessage(reply, valuesOnly);
      }
      connection->write(encoded);
      return objc::Value();
    });
  }
  const objc::Selector selector(message->selector);
  std::weak_ptr<XPCConnection> weak = std::static_pointer_cast<XPCConnection>(self());
  dispatch::Queue::main().async([weak, target, selector, args = std::move(args)] {
    try {
      objc::sendv(target, selector, args);
    } catch (const Exception&) {
      // An exception ends the connection, so the client's waiting calls fail with 4097 instead of
      // running to the reply limit.
      if (const auto connection = weak.lock()) connection->invalidate();
    }
  });
  return true;
}

}  // namespace ns
