#pragma once

#include <string>

#include "CorvixNativeUI/Files/IPC/VXObjCIPCConnection.h"

// What the managed program creates to lend an object to another process under a name; releasing
// it ends the connection.
class VXIPCConnection final : public objc::Object {
 public:
  VXIPCConnection() : connection_(VXObjCIPCConnection::make()) {}
  static objc::Ref<VXIPCConnection> make() { return std::make_shared<VXIPCConnection>(); }
  OBJC_OBJECT

  objc::Value rootObject() const { return connection_->rootObject(); }
  void setRootObject(const objc::Value& root) { connection_->setRootObject(root); }
  double requestTimeout() const { return connection_->requestTimeout(); }
  void setRequestTimeout(double seconds) { connection_->setRequestTimeout(seconds); }
  double replyTimeout() const { return connection_->replyTimeout(); }
  void setReplyTimeout(double seconds) { connection_->setReplyTimeout(seconds); }
  bool isValid() const { return connection_->isValid(); }
  bool registerName(const std::string& name) { return connection_->registerName(name); }

 private:
  const objc::Ref<VXObjCIPCConnection> connection_;
};
