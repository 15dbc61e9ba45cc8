#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "Platform/IPC/Connection.h"
#include "Platform/ObjC/Object.h"

// The owner of one platform connection: offers its root object under a registered name and ends
// the connection when it is released.
class VXObjCIPCConnection final : public objc::Object {
 public:
  VXObjCIPCConnection() : connection_(ns::Connection::make()) {}
  ~VXObjCIPCConnection() override;
  static objc::Ref<VXObjCIPCConnection> make() { return std::make_shared<VXObjCIPCConnection>(); }
  OBJC_OBJECT

  objc::Value rootObject() const;
  void setRootObject(const objc::Value& root);
  double replyTimeout() const;
  void setReplyTimeout(double seconds);
  double requestTimeout() const;
  void setRequestTimeout(double seconds);
  bool registerName(const std::string& name);
  bool isValid() const;
  // The connection of a helper that this process starts itself: only its own children are served.
  bool servesChildProcessesOnly() const;
  void setServesChildProcessesOnly(bool only);
  objc::Ref<ns::Connection> connection() const { return connection_.load(); }
  void setConnection(objc::Ref<ns::Connection> connection) { connection_.store(std::move(connection)); }

  // Takes the root object away, then ends the connection and its ports; nothing for none.
  static void invalidateConnection(const objc::Ref<ns::Connection>& connection);

 private:
  std::atomic<std::shared_ptr<ns::Connection>> connection_;
};
