/*
 * Carries calls both ways over one socket: call() sends a request and waits for its reply, while
 * service() reads frames and answers the peer's requests. Objects cross as numbers: exports_ keeps
 * alive those lent to the peer, proxies_ tracks those borrowed from it, and counts on both sides
 * decide when a lent object is let go. The thread that built the channel does the reading; other
 * threads may call, but rely on it to deliver their replies. A malformed frame or failed write
 * closes the channel and wakes the waiting calls.
 */
#include "Platform/IPC/ConnectionChannel.h"

#include <fmt/format.h>
#include <poll.h>

#include <algorithm>
#include <new>
#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Selector.h"
#include "Platform/ObjC/Send.h"

namespace ns::ipc {
namespace {

// How long letting go of a proxy may wait to tell the peer; a peer that slow is dropped anyway.
constexpr auto releaseTimeout = std::chrono::seconds(1);
// The longest selector a peer may send.
constexpr std::size_t maximumSelectorLength = 1024;

[[noreturn]] void timedOut(const std::string& selector, const char* waitingFor) {
  throw ns::Exception("NSPortTimeoutException",
                      fmt::format("The connection timed out {} of {}", waitingFor, selector));
}

[[noreturn]] void invalid(const std::string& selector) {
  throw ns::Exception("NSInvalidSendPortException", fmt::format("The connection went invalid while sending {}", selector));
}

bool isSelectorText(const std::string& name) {
  return !name.empty() && name.size() <= maximumSelectorLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
         });
}

// The exception's name travels in the selector field and its reason in the reason field; call()
// reads them back the same way.
Message exceptionReply(std::uint64_t sequence, std::string name, std::string reason) {
  return Message{.type = MessageType::exception,
                 .sequence = sequence,
                 .target = 0,
                 .selector = std::move(name),
                 .reason = std::move(reason),
                 .arguments = {},
                 .result = {}};
}

}  // namespace

ConnectionChannel::ConnectionChannel(objc::Ref<SocketPort> port, std::weak_ptr<const ConnectionHost> host)
    : port_(std::move(port)),
      host_(std::move(host)),
      owner_(std::this_thread::get_id()),
      coding_{.reference = [this](const objc::Id& o) { return reference(o); },
              .object = [this](const ObjectReference& r) { return object(r); }} {}

ConnectionChannel::~ConnectionChannel() { close(); }

Clock::duration ConnectionChannel::requestTimeout() const {
  const auto host = host_.lock();
  // With the host gone, zero makes the deadline the present moment, so nothing waits on behalf of
  // an ended connection.
  return host ? host->requestTimeout() : Clock::duration::zero();
}

Clock::duration ConnectionChannel::replyTimeout() const {
  const auto host = host_.lock();
  return host ? host->replyTimeout() : Clock::duration::zero();
}

void ConnectionChannel::close() {
  // The exchange lets one caller through, so the teardown runs once however many threads close the
  // channel.
  if (!open_.exchange(false, std::memory_order_acq_rel)) return;
  port_->invalidate();
  // The objects go after the lock is let go: their release may reach another channel.
  std::unordered_map<std::uint64_t, Export> dropped;
  {
    // Besides guarding the maps, taking the mutex after clearing open_ covers a waiter that has
    // tested isOpen() but is not yet asleep: without it, that waiter could miss the notification
    // below.
    std::lock_guard lock(mutex_);
    dropped.swap(exports_);
    exportIdentifiers_.clear();
  }
  answered_.notify_all();
}

ObjectReference ConnectionChannel::reference(const objc::Id& object) {
  std::lock_guard lock(mutex_);
  // A proxy for one of the peer's own objects goes back under the peer's number, so the peer finds
  // its original object instead of a proxy for a proxy.
  if (const auto home = proxyIdentifiers_.find(object.get()); home != proxyIdentifiers_.end())
    return {.heldByReceiver = true, .identifier = home->second, .protocols = {}};
  // An object sent again keeps its number and only its count grows: three sendings of one object
  // use one number with sent at 3.
  auto [found, added] = exportIdentifiers_.try_emplace(object.get(), nextExport_);
  if (added) exports_[nextExport_++] = Export{.object = object, .sent = 0};
  ++exports_[found->second].sent;
  std::vector<std::string> protocols;
  if (const auto* foreign = dynamic_cast<const objc::ForeignObject*>(object.get())) protocols = foreign->protocols();
  return {.heldByReceiver = false, .identifier = found->second, .protocols = std::move(protocols)};
}

objc::Id ConnectionChannel::object(const ObjectReference& reference) {
  std::lock_guard lock(mutex_);
  if (reference.heldByReceiver) {
    const auto found = exports_.find(reference.identifier);
    return found == exports_.end() ? nullptr : found->second.object;
  }
  Proxy& entry = proxies_[reference.identifier];
  // Counted on every arrival, even when a live proxy exists, because the sender counts every
  // sending and the final release has to give the whole number back.
  ++entry.received;
  if (auto live = entry.proxy.lock()) return live;

  // The proxy holds the channel weakly, so an outliving proxy does not keep it alive; a call
  // through it then raises the invalid port exception.
  const std::weak_ptr<ConnectionChannel> channel = weak_from_this();
  const std::uint64_t identifier = reference.identifier;
  auto* made = new objc::ForeignObject(
      reference.protocols, [channel, identifier](objc::Selector selector, std::span<const objc::Value> arguments) {
        const auto open = channel.lock();
        if (!open) invalid(selector.name());
        return open->call(identifier, selector.name(), arguments);
      });
  // The deleter reports the proxy's end before freeing it, so its address cannot be reused while
  // the maps still list it.
  objc::Ref<objc::ForeignObject> proxy(made, [channel, identifier](objc::ForeignObject* gone) {
    if (const auto open = channel.lock()) open->proxyGone(identifier, gone);
    delete gone;
  });
  // A proxy that went while this reference was on its way hands its count on to the new one.
  if (entry.raw) proxyIdentifiers_.erase(entry.raw);
  entry.proxy = proxy;
  entry.raw = made;
  proxyIdentifiers_[made] = identifier;
  return proxy;
}

void ConnectionChannel::proxyGone(std::uint64_t identifier, const objc::Object* raw) {
  std::uint64_t received = 0;
  {
    std::lock_guard lock(mutex_);
    const auto found = proxies_.find(identifier);
    // A different raw pointer means that object() has already made a replacement, which took over
    // the count; releasing here would take the object away from it.
    if (found == proxies_.end() || found->second.raw != raw) return;
    received = found->second.received;
    proxies_.erase(found);
    proxyIdentifiers_.erase(raw);
  }
  if (!isOpen()) return;
  // A release message reuses two fields: the sequence carries the object's number and the target
  // carries the count. handle() unpacks them in the same way.
  const Message message{.type = MessageType::release,
                        .sequence = identifier,
                        .target = received,
                        .selector = {},
                        .reason = {},
                        .arguments = {},
                        .result = {}};
  // Written after mutex_ is let go, since a failed write closes the channel and close() takes that
  // mutex.
  write(encodeMessage(message, coding_), Clock::now() + releaseTimeout);
}

void ConnectionChannel::release(std::uint64_t identifier, std::uint64_t count) {
  objc::Id dropped;
  std::lock_guard lock(mutex_);
  const auto found = exports_.find(identifier);
  if (found == exports_.end()) return;
  // The peer counts only what has reached it. With sent at 3 and a release of 2, one reference is
  // still on its way, so the object stays with sent at 1.
  if (found->second.sent > count) {
    found->second.sent -= count;
    return;
  }
  dropped = std::move(found->second.object);
  exportIdentifiers_.erase(dropped.get());
  exports_.erase(found);
  // `dropped` is declared before the lock, so it goes after the lock is let go.
}

WriteResult ConnectionChannel::write(const std::string& payload, Clock::time_point deadline) {
  WriteResult result = WriteResult::closed;
  {
    // One frame is written at a time, as the frames of two threads would otherwise mix on the
    // socket. The block ends before close(), so teardown does not run under this mutex.
    std::lock_guard lock(writeMutex_);
    if (isOpen()) result = writeFrame(port_->fileDescriptor(), payload, deadline);
  }
  // Half a frame may be on its way: nothing after it could be read correctly.
  if (result != WriteResult::written) close();
  return result;
}

void ConnectionChannel::service() {
  if (!isOpen()) return;
  // Handling a message may drop the last other reference to this channel, so it is held until the
  // loop is done.
  const auto keep = shared_from_this();
  const bool alive = reader_.fill(port_->fileDescriptor());
  // Kept local because a served request can call the peer back and enter service() again; the
  // nested run then continues with the next frame in reader_ without overwriting this one.
  std::vector<std::uint8_t> payload;
  while (isOpen()) {
    const auto next = reader_.next(payload);
    if (next == FrameReader::Next::incomplete) break;
    if (next == FrameReader::Next::malformed) {
      close();
      return;
    }
    handle(payload);
  }
  // Tested after the loop, so complete frames that arrived before the peer hung up are still
  // handled.
  if (!alive) close();
}

void ConnectionChannel::handle(std::span<const std::uint8_t> payload) {
  auto message = decodeMessage(payload, coding_);
  if (!message) {
    close();
    return;
  }
  switch (message->type) {
    case MessageType::request: serve(*message); return;
    case MessageType::reply:
    case MessageType::exception: {
      std::lock_guard lock(mutex_);
      // A reply nobody waits for any more (its call timed out) is dropped.
      // A second reply to the same call is dropped too, after the lock is let go.
      if (waiting_.contains(message->sequence)) replies_.try_emplace(message->sequence, std::move(*message));
      answered_.notify_all();
      return;
    }
    case MessageType::release: release(message->sequence, message->target); return;
  }
}

objc::Value ConnectionChannel::answer(const Message& request) {
  // Target 0 stands for the connection itself, which answers rootObject without arguments and
  // nothing else.
  if (request.target == 0) {
    if (request.selector != "rootObject" || !request.arguments.empty())
      throw ns::Exception("NSInvalidArgumentException",
                          fmt::format("The connection does not answer {}", request.selector));
    const auto host = host_.lock();
    return host ? host->rootObject() : objc::Value();
  }
  objc::Id receiver;
  {
    std::lock_guard lock(mutex_);
    // The receiver is copied under the mutex but called without it, since its method may use this
    // channel. The copy also keeps it alive if a release arrives during the call.
    if (const auto found = exports_.find(request.target); found != exports_.end()) receiver = found->second.object;
  }
  if (!receiver)
    throw ns::Exception("NSObjectInaccessibleException", "The object is no longer offered over this connection");
  if (!isSelectorText(request.selector))
    throw ns::Exception("NSInvalidArgumentException", "The request does not name a selector");
  const objc::Selector selector(request.selector);
  if (selector.argumentCount() != request.arguments.size())
    throw ns::Exception("NSInvalidArgumentException",
                        fmt::format("{} takes {} arguments, the request has {}", request.selector,
                                    selector.argumentCount(), request.arguments.size()));
  ns::ErrorRef error;
  objc::Value result = objc::sendv(objc::Value(receiver), selector, request.arguments,
                                   selector.hasErrorArgument() ? &error : nullptr);
  // The caller's proxy answers a failed "…error:" selector with the error itself.
  if (error && (result.isNil() || (result.isBoolean() && !result.boolValue()))) return objc::Value(error);
  return result;
}

void ConnectionChannel::serve(const Message& request) {
  Message reply{.type = MessageType::reply,
                .sequence = request.sequence,
                .target = 0,
                .selector = {},
                .reason = {},
                .arguments = {},
                .result = {}};
  try {
    reply.result = answer(request);
  } catch (const ns::Exception& e) {
    reply = exceptionReply(request.sequence, e.name(), e.reason());
  } catch (const std::bad_alloc&) {
    reply = exceptionReply(request.sequence, "NSMallocException", "Out of memory while serving " + request.selector);
  }
  std::string payload;
  // A result that cannot be encoded goes back as an exception, so the caller gets an answer
  // instead of waiting for its time-out.
  try {
    payload = encodeMessage(reply, coding_);
  } catch (const ns::Exception& e) {
    payload = encodeMessage(exceptionReply(request.sequence, e.name(), e.reason()), coding_);
  }
  write(payload, Clock::now() + requestTimeout());
}

objc::Value ConnectionChannel::call(std::uint64_t target, const std::string& selector,
                                    std::span<const objc::Value> arguments) {
  if (!isOpen()) invalid(selector);
  const auto keep = shared_from_this();
  Message request{.type = MessageType::request,
                  .sequence = 0,
                  .target = target,
                  .selector = selector,
                  .reason = {},
                  .arguments = objc::Array(arguments.begin(), arguments.end()),
                  .result = {}};
  {
    std::lock_guard lock(mutex_);
    request.sequence = nextSequence_++;
    // Entered before the request is written: the owner thread may read the reply at once, and
    // handle() drops replies whose sequence is not listed.
    waiting_.insert(request.sequence);
  }
  // Cleans up on every way out of call(), exceptions included, so that a late reply finds no
  // waiting entry and is dropped.
  struct Forget {
    ConnectionChannel& channel;
    std::uint64_t sequence;
    ~Forget() {
      // A reply left behind may hold proxies, whose release takes the lock: it goes after it.
      decltype(channel.replies_)::node_type left;
      std::lock_guard lock(channel.mutex_);
      channel.waiting_.erase(sequence);
      left = channel.replies_.extract(sequence);
    }
  } forget{*this, request.sequence};

  // Encoded without mutex_ held, because encoding object arguments goes through reference(), which
  // takes it.
  const std::string payload = encodeMessage(request, coding_);
  switch (write(payload, Clock::now() + requestTimeout())) {
    case WriteResult::written: break;
    // Both helpers are [[noreturn]], so neither case falls through.
    case WriteResult::timedOut: timedOut(selector, "sending the request");
    case WriteResult::closed: invalid(selector);
  }

  const auto deadline = Clock::now() + replyTimeout();
  std::optional<Message> reply;
  // Expects mutex_ to be held, as the owner thread adds to replies_ under it.
  const auto take = [&] {
    const auto found = replies_.find(request.sequence);
    if (found == replies_.end()) return false;
    reply = std::move(found->second);
    replies_.erase(found);
    return true;
  };
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Other threads sleep until the owner's service() stores the reply or the channel closes.
      // The owner skips the wait, because it has to do that reading itself.
      if (!onOwnerThread()) answered_.wait_until(lock, deadline, [&] { return replies_.contains(request.sequence) || !isOpen(); });
      // Looked for before isOpen() is tested, so a reply stored just before the channel closed
      // still counts. On the owner thread, a nested call may already have read and stored it.
      if (take()) break;
    }
    if (!isOpen()) invalid(selector);
    const auto now = Clock::now();
    if (now >= deadline) timedOut(selector, "waiting for the reply");
    if (!onOwnerThread()) continue;
    // The owner reads the socket itself, serving the peer's calls (callbacks included) meanwhile.
    pollfd readable{.fd = port_->fileDescriptor(), .events = POLLIN, .revents = 0};
    // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline. The cap of
    // 86,400,000 ms fits an int, which a year-long wait would not; the loop simply polls again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    ::poll(&readable, 1, static_cast<int>(std::min<std::int64_t>(wait, 24 * 3600 * 1000)));
    service();
  }
  // The peer's exception is raised here under its own name and reason, as if the method had run
  // locally.
  if (reply->type == MessageType::exception) throw ns::Exception(reply->selector, reply->reason);
  return std::move(reply->result);
}

}  // namespace ns::ipc
