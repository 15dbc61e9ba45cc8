#pragma once

#include <memory>
#include <string>

#include "Platform/IPC/SocketPort.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A distributed-objects connection between processes of one user, over the sockets of the user's
// private socket folder. A connection that registers a name serves its root object to every peer
// that connects to the name; a connection made to a registered name reaches the peer's root object
// through a proxy. Objects handed across travel by reference and arrive as proxies; the peer's
// calls run on the run loop of the thread that made the connection. Every wait is bounded:
// connecting by connectTimeout, sending by the request time-out, a reply by the reply time-out.
class Connection final : public objc::Object {
 public:
  static constexpr double defaultRequestTimeout = 30;
  static constexpr double defaultReplyTimeout = 60;
  static constexpr double connectTimeout = 5;
  // Posted, with the connection as its object, once a connection made to a registered name has
  // lost its peer.
  static constexpr const char* didDieNotification = "NSConnectionDidDieNotification";

  Connection();
  ~Connection() override;
  static objc::Ref<Connection> make() { return std::make_shared<Connection>(); }
  // A connection to the name another connection registered, or nullptr when it cannot be reached.
  static objc::Ref<Connection> connectionWithRegisteredName(const std::string& name);
  OBJC_OBJECT

  objc::Value rootObject() const;
  void setRootObject(const objc::Value& root);
  double requestTimeout() const;
  void setRequestTimeout(double seconds);
  double replyTimeout() const;
  void setReplyTimeout(double seconds);
  bool isValid() const;
  // Serves the connection under the name. NO for a name in use by a live connection (of this
  // process or another), an invalid name, or a connection already registered or invalidated.
  bool registerName(const std::string& name);
  void invalidate();
  // When set, a registered connection serves only peers that are children of this process; any
  // other peer is closed before a byte of it is read.
  bool servesChildProcessesOnly() const;
  void setServesChildProcessesOnly(bool only);
  objc::Ref<SocketPort> receivePort() const;
  objc::Ref<SocketPort> sendPort() const;
  // The peer's root object; raises the port exceptions when the peer cannot answer.
  objc::Value rootProxy();

  // Letters, digits, ".", "_" and "-", not starting with "."; short enough for a socket path.
  static bool isValidName(const std::string& name);
  // Where the name's socket lives; empty when the socket folder is refused.
  static std::string socketPath(const std::string& name);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace ns
