/*
 * Registers the connection owner with the runtime and passes its calls on to the platform
 * connection it holds. That connection can be replaced or absent; with none held, setters do
 * nothing and getters answer an empty value, zero or false. Ending a connection is done by one
 * static teardown, shared by the destructor and the class method invalidateConnection:.
 */
#include "CorvixNativeUI/Files/IPC/VXObjCIPCConnection.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXObjCIPCConnection,
         .instanceMethods = {
              {"rootObject", &VXObjCIPCConnection::rootObject},
              {"setRootObject:", &VXObjCIPCConnection::setRootObject},
              {"replyTimeout", &VXObjCIPCConnection::replyTimeout},
              {"setReplyTimeout:", &VXObjCIPCConnection::setReplyTimeout},
              {"requestTimeout", &VXObjCIPCConnection::requestTimeout},
              {"setRequestTimeout:", &VXObjCIPCConnection::setRequestTimeout},
              {"registerName:", &VXObjCIPCConnection::registerName},
              {"isValid", &VXObjCIPCConnection::isValid},
              {"servesChildProcessesOnly", &VXObjCIPCConnection::servesChildProcessesOnly},
              {"setServesChildProcessesOnly:", &VXObjCIPCConnection::setServesChildProcessesOnly},
              {"connection", &VXObjCIPCConnection::connection},
              {"setConnection:", &VXObjCIPCConnection::setConnection},
          },
         .classMethods = {{"invalidateConnection:", &VXObjCIPCConnection::invalidateConnection}});

// The exchange reads and empties the pointer in one atomic step. It may yield null if
// setConnection stored none, which the teardown accepts.
VXObjCIPCConnection::~VXObjCIPCConnection() { invalidateConnection(connection_.exchange(nullptr)); }

void VXObjCIPCConnection::invalidateConnection(const objc::Ref<ns::Connection>& connection) {
  if (!connection) return;
  connection->setRootObject(objc::Value());
  if (connection->isValid()) connection->invalidate();
  // The ports are checked separately from the connection, so one that is still valid is ended even
  // if the connection was already invalid.
  const auto receive = connection->receivePort();
  if (receive && receive->isValid()) receive->invalidate();
  const auto send = connection->sendPort();
  // When both directions use the same port, the step above has already dealt with it.
  if (send && send != receive && send->isValid()) send->invalidate();
}

objc::Value VXObjCIPCConnection::rootObject() const {
  // The local reference keeps the connection alive during the call and makes the null test and the
  // use see the same one, even if setConnection runs in between. The other forwarding methods do
  // likewise.
  const auto c = connection();
  return c ? c->rootObject() : objc::Value();
}

void VXObjCIPCConnection::setRootObject(const objc::Value& root) {
  if (const auto c = connection()) c->setRootObject(root);
}

double VXObjCIPCConnection::replyTimeout() const {
  const auto c = connection();
  return c ? c->replyTimeout() : 0;
}

void VXObjCIPCConnection::setReplyTimeout(double seconds) {
  if (const auto c = connection()) c->setReplyTimeout(seconds);
}

double VXObjCIPCConnection::requestTimeout() const {
  const auto c = connection();
  return c ? c->requestTimeout() : 0;
}

void VXObjCIPCConnection::setRequestTimeout(double seconds) {
  if (const auto c = connection()) c->setRequestTimeout(seconds);
}

bool VXObjCIPCConnection::registerName(const std::string& name) {
  const auto c = connection();
  // False means either that no connection is held or that the platform connection refused the
  // name.
  return c && c->registerName(name);
}

bool VXObjCIPCConnection::isValid() const {
  const auto c = connection();
  return c && c->isValid();
}

bool VXObjCIPCConnection::servesChildProcessesOnly() const {
  const auto c = connection();
  return c && c->servesChildProcessesOnly();
}

void VXObjCIPCConnection::setServesChildProcessesOnly(bool only) {
  if (const auto c = connection()) c->setServesChildProcessesOnly(only);
}
