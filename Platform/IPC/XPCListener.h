#pragma once

#include "Platform/IPC/XPCConnection.h"

namespace ns {

// The service's listener (NSXPCListener). A service process serves exactly one connection: the
// socket its client passed it, named in its environment. The socket is checked to be a stream
// socket whose peer runs as this user before a byte is read; the delegate is then asked, through
// "listener:shouldAcceptNewConnection:", to accept it (and resume it).
class XPCListener final : public objc::Object {
 public:
  static const objc::Ref<XPCListener>& serviceListener();
  OBJC_OBJECT

  objc::Id delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { delegate_ = delegate; }
  // Takes the client's socket and hands it to the delegate; the error says why it cannot.
  Result<void> start();
  // The selector form: a service that cannot start says why and exits with status 1.
  void resume();
  const objc::Ref<XPCConnection>& connection() const { return connection_; }

 private:
  objc::Weak<objc::Object> delegate_;
  objc::Ref<XPCConnection> connection_;
};

}  // namespace ns
