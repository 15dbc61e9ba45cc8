#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Foundation/Task.h"
#include "Platform/IPC/XPCInterface.h"
#include "Platform/ObjC/Error.h"

namespace ns {

// A connection to a service of the application (NSXPCConnection), or the service's end of it.
//
// The client finds the service as the `.xpc` bundle in the application's Contents/XPCServices/
// whose identifier is the name, and `resume` starts its executable by absolute path, with an empty
// command line, no descriptor of ours but one end of a socket pair (named in its environment), so
// there is no socket file anyone else could reach. One process per connection. Calls through the
// proxy send only the remote interface's selectors; a trailing block becomes the call's one reply,
// a queue argument arrives as nil, errors travel by value. A reply that does not come within the
// reply limit, a service that ends or sends anything malformed give the proxy's error handler
// NSCocoaErrorDomain 4097; a service that cannot be found or started 4099. `invalidate` closes the
// socket; the service then exits, and its process is reaped in the background (SIGKILL after a
// grace), never blocking the caller. Replies and errors arrive on the connection's own thread.
class XPCConnection final : public objc::Object {
 public:
  using ErrorHandler = std::function<void(ErrorRef)>;
  // The environment variable naming the service's descriptor.
  static constexpr const char* descriptorVariable = "CORVIX_XPC_DESCRIPTOR";
  // The user-defaults key of the reply limit, in seconds (default 600).
  static constexpr const char* replyLimitKey = "XPCReplyLimit";
  static constexpr double defaultReplyLimit = 600;
  static constexpr std::int64_t interruptedCode = 4097;
  static constexpr std::int64_t invalidCode = 4099;

  XPCConnection() = default;
  ~XPCConnection() override;
  static objc::Ref<XPCConnection> make(std::string serviceName);
  // The service's end, on a socket the listener checked.
  static objc::Ref<XPCConnection> makeServiceEnd(int socket);
  OBJC_OBJECT

  void initWithServiceName(std::string serviceName);
  // Where services are looked up; tests name their own folder. None: the main bundle's.
  static void setServicesFolder(std::optional<std::filesystem::path> folder);
  static std::filesystem::path servicesFolder();
  // The reply limit: a limit for this process alone, over the user default (none: the default again).
  static void setReplyLimit(std::optional<double> seconds);
  static double replyLimit();

  const std::string& serviceName() const { return serviceName_; }
  objc::Ref<XPCInterface> remoteObjectInterface() const;
  void setRemoteObjectInterface(objc::Ref<XPCInterface> interface);
  objc::Ref<XPCInterface> exportedInterface() const;
  void setExportedInterface(objc::Ref<XPCInterface> interface);
  objc::Value exportedObject() const;
  void setExportedObject(objc::Value object);
  // The service process while it runs (client end); none otherwise.
  std::optional<pid_t> processIdentifier() const;

  void resume();
  void invalidate();
  // The service's end: called once, on the connection's thread, when the connection has ended.
  void setEndedHandler(std::function<void()> handler) { endedHandler_ = std::move(handler); }
  objc::Value remoteObjectProxyWithErrorHandler(ErrorHandler handler);

 private:
  struct Pending {
    objc::BlockRef reply;
    ErrorHandler failed;
    Task::Clock::time_point deadline;
  };
  objc::Value sendRequest(const objc::Selector& selector, std::span<const objc::Value> args, const ErrorHandler& failed);
  void startClient();
  void readLoop();
  // False for anything but a call of the exported interface, which ends the connection.
  bool serve(std::vector<std::uint8_t> payload);
  void failAll(std::int64_t code);
  void closeSocket();
  bool write(const std::string& payload);
  ErrorRef connectionError(std::int64_t code) const;

  std::string serviceName_;
  bool serviceEnd_ = false;
  mutable std::mutex mutex_;
  std::mutex writing_;
  objc::Ref<XPCInterface> remoteInterface_;
  objc::Ref<XPCInterface> exportedInterface_;
  objc::Value exportedObject_;
  int socket_ = -1;
  int wake_[2] = {-1, -1};
  bool resumed_ = false;
  bool invalidated_ = false;
  ErrorRef startError_;
  std::unique_ptr<Task> task_;
  std::thread reader_;
  std::uint64_t nextSequence_ = 1;
  std::map<std::uint64_t, Pending> pending_;
  std::function<void()> endedHandler_;
};

}  // namespace ns
