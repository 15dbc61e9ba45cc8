/*
 * Opens one TCP connection to learn whether a host and port can be reached, and tells a handler. A
 * check is put in a shared list before it starts, and the socket then reports a connection or a
 * disconnect through a forwarder. Both paths take the handler under the check's own lock, so the
 * first to get it answers and a later one finds nothing. Leaving the list comes last, since that
 * may destroy the check.
 */
#include "CorvixNativeUI/Networking/PortMonitor/VXPortCheck.h"

#include <algorithm>
#include <vector>

#include "Platform/ObjC/Registration.h"

namespace {

// The mutex is needed because checks are added on the caller's thread and removed wherever their
// socket callback runs.
struct CurrentPortChecks {
  std::mutex mutex;
  std::vector<objc::Ref<VXPortCheck>> checks;
};

CurrentPortChecks& currentPortChecks() {
  static CurrentPortChecks shared;
  return shared;
}

ns::ErrorRef socketError(std::int64_t code, const char* description) {
  return ns::Error::make(ns::TCPClientSocket::errorDomain, code, {{ns::LocalizedDescriptionKey, description}});
}

}  // namespace

VX_CLASS(VXPortCheck,
         .instanceMethods = {objc::unavailableInit()},
         .classMethods = {
              {"connectToHost:port:timeout:completionHandlerQueue:completionHandler:",
               [](const std::string& host, std::uint16_t port, double timeout, const dispatch::QueueRef& queue,
                  VXPortCheck::CompletionHandler handler) { VXPortCheck::connect(host, port, timeout, queue, std::move(handler)); }},
          });

VXPortCheck::VXPortCheck(std::string host, std::uint16_t port, double timeout, dispatch::QueueRef queue,
                         CompletionHandler handler)
    : host_(std::move(host)), port_(port), timeout_(timeout), queue_(std::move(queue)), handler_(std::move(handler)) {}

VXPortCheck::~VXPortCheck() {
  if (socket_) socket_->clearDelegate();
  if (forwarder_) forwarder_->clearDelegate();
}

void VXPortCheck::connect(const std::string& host, std::uint16_t port, double timeout, const dispatch::QueueRef& queue,
                          CompletionHandler handler) {
  // The handler is tested before the queue because the missing queue is reported through it.
  if (!handler) return;
  if (!queue) {
    handler(false, socketError(ns::TCPClientSocket::badArgument, "A port check needs a queue for its answer"));
    return;
  }
  const auto check = std::make_shared<VXPortCheck>(host, port, timeout, queue, std::move(handler));
  {
    auto& current = currentPortChecks();
    std::lock_guard lock(current.mutex);
    // Listed before start, because a start that fails calls end at once, and end must find the
    // entry to remove it.
    current.checks.push_back(check);
  }
  check->start();
}

std::size_t VXPortCheck::currentPortCheckCount() {
  auto& current = currentPortChecks();
  std::lock_guard lock(current.mutex);
  return current.checks.size();
}

void VXPortCheck::start() {
  const auto self = std::static_pointer_cast<VXPortCheck>(this->self());
  // This pointer shares ownership with the whole check but points at its VXSocketDelegate part.
  forwarder_ = std::make_shared<VXSocketDelegateForwarder>(
      std::shared_ptr<VXSocketDelegate>(self, static_cast<VXSocketDelegate*>(this)));
  socket_ = ns::TCPClientSocket::make(forwarder_, queue_);
  const auto started = socket_->connect(host_, port_, timeout_);
  if (started) return;
  // No socket callback is awaited here: the answer is given on the calling thread, inside connect.
  if (const auto handler = takeHandler()) handler(false, started.error());
  end();
}

// The exchange leaves an empty handler behind, and the caller runs the taken one after the lock is
// released.
VXPortCheck::CompletionHandler VXPortCheck::takeHandler() {
  std::lock_guard lock(mutex_);
  return std::exchange(handler_, nullptr);
}

// Declared before the lock, self is destroyed after it. A check that is no longer listed is left
// alone, so a second call does nothing.
void VXPortCheck::end() {
  objc::Ref<VXPortCheck> self;
  auto& current = currentPortChecks();
  std::lock_guard lock(current.mutex);
  const auto found = std::find_if(current.checks.begin(), current.checks.end(),
                                  [this](const auto& check) { return check.get() == this; });
  if (found == current.checks.end()) return;
  // This check may be the last owner of itself: it goes after the lock is let go.
  self = std::move(*found);
  current.checks.erase(found);
}

void VXPortCheck::socketDidConnect(ns::TCPClientSocket& socket, const std::string&, std::uint16_t) {
  if (const auto handler = takeHandler()) handler(true, nullptr);
  // The disconnect leads to socketDidDisconnect, which finds the handler taken, gives no second
  // answer and ends the check.
  socket.disconnect();
}

void VXPortCheck::socketDidDisconnect(ns::TCPClientSocket&, const ns::ErrorRef& error) {
  // A socket that closes before it connected, even without an error, still fails the check.
  if (const auto handler = takeHandler())
    handler(false, error ? error
                         : socketError(ns::TCPClientSocket::closedBeforeConnecting,
                                       "The connection closed before it was made"));
  end();
}
