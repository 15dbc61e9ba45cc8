/*
 * Turns the descriptor named in the environment into the service process's single connection.
 * start checks the descriptor, wraps it as a service end and lets the delegate decide; resume does
 * the same but ends the process on failure. The delegate must be set beforehand and kept alive by
 * its owner, as it is held weakly and a missing one counts as a refusal.
 */
#include "Platform/IPC/XPCListener.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::ProtocolRegistration listenerDelegate{{.name = "NSXPCListenerDelegate", .selectors = {"listener:shouldAcceptNewConnection:"}}};

ErrorRef startError(std::string description) {
  return Error::make("NSCocoaErrorDomain", XPCConnection::invalidCode, {{LocalizedDescriptionKey, objc::Value(std::move(description))}});
}

}  // namespace

OBJC_CLASS(XPCListener, "NSXPCListener", .alloc = nullptr,
           .instanceMethods = {objc::unavailableInit(),
                               {"delegate", &XPCListener::delegate},
                               {"setDelegate:", &XPCListener::setDelegate},
                               {"resume", &XPCListener::resume}},
           .classMethods = {{"serviceListener", &XPCListener::serviceListener}});

const objc::Ref<XPCListener>& XPCListener::serviceListener() {
  static const objc::Ref<XPCListener> listener = std::make_shared<XPCListener>();
  return listener;
}

Result<void> XPCListener::start() {
  // Once a connection is accepted, further calls succeed without asking the delegate again.
  if (connection_) return {};
  const char* named = std::getenv(XPCConnection::descriptorVariable);
  int fd = -1;
  // 0 to 2 are the standard streams, so "3" is the lowest number accepted.
  if (!named || std::from_chars(named, named + std::strlen(named), fd).ec != std::errc() || fd < 3)
    return failure(startError(std::string("No connection was passed in ") + XPCConnection::descriptorVariable + "."));
  ::unsetenv(XPCConnection::descriptorVariable);
  // Close-on-exec keeps the socket out of processes the service starts; the type query fails for
  // anything that is not a socket.
  int type = 0;
  socklen_t length = sizeof type;
  if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
    return failure(startError("The passed descriptor is not a stream socket."));
  if (!ipc::peerIsThisUser(fd)) {
    ::close(fd);
    return failure(startError("The connection's peer runs as another user."));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  // The connection owns fd from here on. Its ended handler is set before the delegate is asked,
  // because the delegate may resume it at once.
  auto connection = XPCConnection::makeServiceEnd(fd);
  // A service lives for its one connection, even mid-script or mid-panel.
  connection->setEndedHandler([] { std::_Exit(0); });
  const auto delegate = delegate_.lock();
  if (!delegate ||
      !objc::send<bool>(objc::Value(delegate), "listener:shouldAcceptNewConnection:", objc::Value(self()), objc::Value(connection)))
    return failure(startError("The service refused the connection."));
  connection_ = std::move(connection);
  return {};
}

void XPCListener::resume() {
  if (auto started = start(); !started) {
    std::fprintf(stderr, "%s\n", started.error()->localizedDescription().c_str());
    std::exit(1);
  }
}

}  // namespace ns
