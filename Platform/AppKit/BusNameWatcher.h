#pragma once

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ns {

// A connection of its own to one message bus, served by a GLib context on a thread of its own,
// that follows the owner of one well-known name. Signals reach the handler only when the name's
// current owner sent them; every callback runs on that thread. For the desktop services that
// tell the model about the session (login manager, settings portal).
class BusNameWatcher {
 public:
  struct Handlers {
    // The name got an owner: subscribe to what it says.
    std::function<void(BusNameWatcher&)> appeared;
    // The name lost its owner: every subscription is already gone.
    std::function<void(BusNameWatcher&)> vanished;
    std::function<void(BusNameWatcher&, const char* path, const char* interface, const char* member,
                       GVariant* parameters)>
        signal;
  };

  // Connects to the bus at the address in the background; an unreachable bus gives no callbacks.
  BusNameWatcher(std::string address, std::string name, Handlers handlers);
  ~BusNameWatcher();
  BusNameWatcher(const BusNameWatcher&) = delete;
  BusNameWatcher& operator=(const BusNameWatcher&) = delete;

  // On the watcher's thread: signals of the interface and member (at the path, or any path when null).
  void subscribe(const char* interface, const char* member, const char* path);
  // On the watcher's thread: a call to the name's owner, its reply or null (the call's time-out is 5 s).
  GVariant* call(const char* path, const char* interface, const char* method, GVariant* parameters,
                 const GVariantType* replyType);

  // Whether the connection stands (false once it failed or closed).
  bool connected() const { return connected_; }

  // The address of the system bus: "DBUS_SYSTEM_BUS_ADDRESS", else the standard socket.
  static std::string systemBusAddress();
  // The address of the session bus, empty when there is none.
  static std::string sessionBusAddress();

 private:
  void run();
  void unsubscribeAll();
  static void onAppeared(GDBusConnection*, const gchar* name, const gchar* owner, gpointer self);
  static void onVanished(GDBusConnection*, const gchar* name, gpointer self);
  static void onSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                       const gchar* member, GVariant* parameters, gpointer self);

  const std::string address_;
  const std::string name_;
  Handlers handlers_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::string owner_;
  std::vector<guint> subscriptions_;
  std::atomic<bool> connected_ = false;
  std::mutex mutex_;
  std::condition_variable started_;
  bool running_ = false;
  std::thread thread_;
};

}  // namespace ns
