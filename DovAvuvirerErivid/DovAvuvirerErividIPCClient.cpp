/*
 * Connects the helper to a named server, checks that the server is the parent process, then
 * exchanges root objects with it. A client comes from make, and connect then does the rest in one
 * pass: connection, peer check, root proxy, death observer and finally the hand-over of the client
 * itself. A connection that cannot be set up, a request that times out and a connection that dies
 * later all end in shutdownNow, so the process does not outlive its connection.
 */
#include "DovAvuvirerErivid/DovAvuvirerErividIPCClient.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "DovAvuvirerErivid/DovAvuvirerErividStartUp.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/IPC/SocketPort.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

// Maps selector names to the methods that answer them. The static methods are wrapped in lambdas
// that take the receiver and ignore it, so they can be sent to an instance like the others.
VX_CLASS(DovAvuvirerErividIPCClient,
         .instanceMethods = {
              {"initWithServerName:", &DovAvuvirerErividIPCClient::initWithServerName},
              {"connect", &DovAvuvirerErividIPCClient::connect},
              {"ipcConnectionDidDie:", &DovAvuvirerErividIPCClient::ipcConnectionDidDie},
              {"shutdownNow", [](DovAvuvirerErividIPCClient&) { DovAvuvirerErividIPCClient::shutdownNow(); }},
              {"handleIpcConnectionException:",
               [](DovAvuvirerErividIPCClient&, const objc::Value& exception) {
                 // The argument may hold no object, or one that is not an exception; both give a
                 // null pointer here and the message is ignored.
                 const objc::Id* object = exception.object();
                 if (const auto e = object ? std::dynamic_pointer_cast<ns::ExceptionObject>(*object) : nullptr)
                   DovAvuvirerErividIPCClient::handleIpcConnectionException(e->exception());
               }},
              {"ipc_setRemoteProxyObject:", &DovAvuvirerErividIPCClient::ipc_setRemoteProxyObject},
              {"sharedLoader", [](DovAvuvirerErividIPCClient&) { return DovAvuvirerErividIPCClient::sharedLoader(); }},
              {"sharedDatabase",
               [](DovAvuvirerErividIPCClient&) { return DovAvuvirerErividIPCClient::sharedDatabase(); }},
          });

namespace {

constexpr const char* portTimeoutException = "NSPortTimeoutException";

// Why the process serving the name may not be handed the client; nothing when it may.
std::optional<std::string> refusal(int fd) {
  // Before prepareHelperProcess has run this is 0, which matches no real server process, so the
  // name is refused.
  const pid_t parent = helperParentProcess();
  const auto server = ns::ipc::peerProcessIdentifier(fd);
  if (!server) return "the process serving the name cannot be told";
  // With a recorded parent of 500 and a server of 612, the answer is the text naming both numbers;
  // with 500 on both sides the check goes on to the live parent.
  if (*server != parent)
    return fmt::format("the name is served by process {}, not by process {} that started the helper", *server, parent);
  // Once the parent has gone, its number may name another process.
  if (::getppid() != parent) return fmt::format("process {} that started the helper has ended", parent);
  return std::nullopt;
}

}  // namespace

objc::Ref<DovAvuvirerErividIPCClient> DovAvuvirerErividIPCClient::make(const std::string& name) {
  auto client = std::make_shared<DovAvuvirerErividIPCClient>();
  // Bytes that are not UTF-8 become an empty optional, which connectToServer later treats as no
  // connection.
  client->initWithServerName(ns::text::isValidUTF8(name) ? std::optional(name) : std::nullopt);
  // Set after initWithServerName, which would otherwise overwrite it with an empty text for an
  // invalid name; the failure message can thus still show what was passed.
  client->printedName_ = name;
  return client;
}

void DovAvuvirerErividIPCClient::print(const std::string& line) {
  const std::string text = line + "\n";
  // Line and newline go out in one write, by length, so a zero byte in the text does not cut it
  // short. The flush matters when standard output is a pipe, which is buffered in blocks.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void DovAvuvirerErividIPCClient::initWithServerName(const std::optional<std::string>& serverName) {
  serverName_ = serverName;
  printedName_ = serverName.value_or("");
  print("Initializing 1Password Helper");
}

objc::Ref<ns::Connection> DovAvuvirerErividIPCClient::connectToServer() const {
  // A name that is not UTF-8 or not a plain name is registered nowhere.
  auto connection = serverName_ ? ns::Connection::connectionWithRegisteredName(*serverName_) : nullptr;
  if (!connection) return nullptr;
  // The peer is checked on the open descriptor before the root proxy is requested or the client is
  // handed over.
  if (const auto why = refusal(connection->receivePort()->fileDescriptor())) {
    ns::logLine("Corvix_DovAvuvirerErivid: Refusing the IPC connection: " + *why);
    connection->invalidate();
    return nullptr;
  }
  return connection;
}

void DovAvuvirerErividIPCClient::connect() {
  print("Trying to establish 1Password Helper IPC Connection");
  connection_ = connectToServer();
  if (connection_) {
    // Set before rootProxy, the first request made here, so that this request is bound by the
    // limit too.
    connection_->setRequestTimeout(requestTimeout);
    try {
      localProxyObject_ = connection_->rootProxy();
    } catch (const ns::Exception& exception) {
      // A timeout ends the process in here. Any other exception returns, leaving the proxy nil for
      // the test below to catch.
      handleIpcConnectionException(exception);
    }
  }
  if (localProxyObject_.isNil()) {
    print(fmt::format("1Password Helper IPC Connection could not be established, Name: {}",
                      ns::text::replacingInvalidUTF8(printedName_)));
    // Does not return, so everything below can rely on a connection and a proxy that is not nil.
    shutdownNow();
  }
  // The observer holds the client weakly, so the notification centre does not keep it alive and a
  // late notification finds nothing to call.
  const objc::Weak<objc::Object> weak = self();
  // Registered for this connection only, and before the client is handed over, so the observer is
  // in place during that exchange.
  didDieObserver_ = ns::NotificationCenter::defaultCenter()->addObserver(
      ns::Connection::didDieNotification, objc::Value(connection_), [weak](const objc::Ref<ns::Notification>& n) {
        if (const auto client = std::static_pointer_cast<DovAvuvirerErividIPCClient>(weak.lock()))
          client->ipcConnectionDidDie(objc::Value(n));
      });
  print("1Password Helper IPC Connection established");
  ipc_setRemoteProxyObject(objc::Value(self()));
}

void DovAvuvirerErividIPCClient::ipcConnectionDidDie(const objc::Value&) {
  print("1Password Helper IPC Connection closed");
  shutdownNow();
}

void DovAvuvirerErividIPCClient::shutdownNow() {
  // _Exit skips atexit handlers and static destructors and need not flush stdio, so pending output
  // is written first. The status is 0 even when the connection failed.
  std::fflush(nullptr);
  std::_Exit(0);
}

void DovAvuvirerErividIPCClient::handleIpcConnectionException(const ns::Exception& exception) {
  // Only a timeout ends the process; for other exceptions the caller carries on after its catch
  // block.
  if (exception.name() == portTimeoutException) shutdownNow();
}

void DovAvuvirerErividIPCClient::ipc_setRemoteProxyObject(const objc::Value& object) {
  try {
    objc::send(localProxyObject_, "setRemoteProxyObject:", object);
  } catch (const ns::Exception& exception) {
    handleIpcConnectionException(exception);
  }
}
