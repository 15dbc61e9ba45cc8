#pragma once

#include <optional>
#include <string>

#include "OnePasswordKit/Database/OPKDatabase.h"
#include "OnePasswordKit/Loader/OPKLoader.h"
#include "Platform/IPC/Connection.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Object.h"

// The 1Password helper's side of the application's connection: connects to the name it was
// given, hands itself to the application's root object and answers the application's calls for
// the 1Password bridge of this process. Its client is handed only to the process that started the
// helper, and only while that process is still its parent.
class DovAvuvirerErividIPCClient final : public objc::Object {
 public:
  static constexpr double requestTimeout = 10;

  DovAvuvirerErividIPCClient() = default;
  // The name as the argument's bytes; one that is not UTF-8 names no connection.
  static objc::Ref<DovAvuvirerErividIPCClient> make(const std::string& name);
  OBJC_OBJECT

  void initWithServerName(const std::optional<std::string>& serverName);
  void connect();
  void ipcConnectionDidDie(const objc::Value& notification);
  [[noreturn]] static void shutdownNow();
  static void handleIpcConnectionException(const ns::Exception& exception);
  void ipc_setRemoteProxyObject(const objc::Value& object);
  static const objc::Ref<OPKLoader>& sharedLoader() { return OPKLoader::sharedLoader(); }
  static const objc::Ref<OPKDatabase>& sharedDatabase() { return OPKDatabase::sharedDatabase(); }

  // A line on standard output, written at once.
  static void print(const std::string& line);

 private:
  // Connects and checks who serves the name; nullptr (with the reason logged) when it may not be used.
  objc::Ref<ns::Connection> connectToServer() const;

  std::optional<std::string> serverName_;
  std::string printedName_;
  objc::Ref<ns::Connection> connection_;
  objc::Value localProxyObject_;
  objc::Id didDieObserver_;
};
