/*
 * Runs a private GLib loop on its own thread to follow one bus name and pass on its owner's
 * signals. The constructor starts the thread, which connects, watches the name and stays in the
 * loop until the destructor asks it to quit. The owner and the subscriptions are touched on that
 * thread only and are replaced whenever the name changes hands.
 */
#include "Platform/AppKit/BusNameWatcher.h"

#include <cstdlib>

namespace ns {
namespace {

constexpr int callTimeoutMilliseconds = 5000;

}  // namespace

BusNameWatcher::BusNameWatcher(std::string address, std::string name, Handlers handlers)
    : address_(std::move(address)), name_(std::move(name)), handlers_(std::move(handlers)) {
  context_ = g_main_context_new();
  loop_ = g_main_loop_new(context_, FALSE);
  thread_ = std::thread([this] { run(); });
  std::unique_lock lock(mutex_);
  // Waits just until the thread has taken over its context, not for the bus connection, which is
  // made afterwards.
  started_.wait(lock, [this] { return running_; });
}

// Must run on another thread than the watcher's, which cannot join itself. The quit is handled
// only once the loop turns, so a connection attempt or a blocking call in progress is waited out
// first.
BusNameWatcher::~BusNameWatcher() {
  // The quit is handed to the watcher's own context, so it cannot slip in before the loop runs.
  g_main_context_invoke(
      context_,
      [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  // The thread uses the loop and the context up to its last line, so both are released only after
  // it has ended.
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void BusNameWatcher::run() {
  // GDBus delivers callbacks to the context that is the thread's default when a watch or
  // subscription is made, so this comes before both.
  g_main_context_push_thread_default(context_);
  {
    std::lock_guard lock(mutex_);
    running_ = true;
  }
  started_.notify_all();
  guint watch = 0;
  if (!address_.empty()) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }
  if (connection_) {
    connected_ = true;
    // Losing the bus must not end the whole process.
    g_dbus_connection_set_exit_on_close(connection_, FALSE);
    watch = g_bus_watch_name_on_connection(connection_, name_.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           &BusNameWatcher::onAppeared, &BusNameWatcher::onVanished, this, nullptr);
    g_main_loop_run(loop_);
    // The watch and the subscriptions are dropped while the connection they belong to still
    // exists.
    g_bus_unwatch_name(watch);
    unsubscribeAll();
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
    connection_ = nullptr;
    connected_ = false;
  } else {
    // With no connection the loop still runs, just to receive the destructor's quit.
    g_main_loop_run(loop_);
  }
  // Whatever the closing left queued on the context is finished before the context goes.
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_pop_thread_default(context_);
}

void BusNameWatcher::subscribe(const char* interface, const char* member, const char* path) {
  // Any sender: the owner is checked on each signal, so a signal sent straight to this connection
  // by another peer counts no more than one broadcast by it.
  subscriptions_.push_back(g_dbus_connection_signal_subscribe(connection_, nullptr, interface, member, path, nullptr,
                                                              G_DBUS_SIGNAL_FLAGS_NONE, &BusNameWatcher::onSignal,
                                                              this, nullptr));
}

// Blocks the watcher's thread, so no other callback runs until the reply or the time-out. The
// caller owns the reply and must unref it.
GVariant* BusNameWatcher::call(const char* path, const char* interface, const char* method, GVariant* parameters,
                               const GVariantType* replyType) {
  if (owner_.empty()) {
    // A sent call would consume a floating parameter value; sinking and releasing it here does the
    // same when there is nobody to call.
    if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
    return nullptr;
  }
  return g_dbus_connection_call_sync(connection_, owner_.c_str(), path, interface, method, parameters, replyType,
                                     G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds, nullptr, nullptr);
}

void BusNameWatcher::unsubscribeAll() {
  for (const guint id : subscriptions_) g_dbus_connection_signal_unsubscribe(connection_, id);
  subscriptions_.clear();
}

void BusNameWatcher::onAppeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer self) {
  auto& watcher = *static_cast<BusNameWatcher*>(self);
  // Clears the previous owner's subscriptions first, so a handler that subscribes on each
  // appearance never doubles them. The owner is stored before the handler runs because call()
  // needs it.
  watcher.unsubscribeAll();
  watcher.owner_ = owner;
  if (watcher.handlers_.appeared) watcher.handlers_.appeared(watcher);
}

void BusNameWatcher::onVanished(GDBusConnection*, const gchar*, gpointer self) {
  auto& watcher = *static_cast<BusNameWatcher*>(self);
  // GLib also reports a name as vanished when it has no owner at the start of the watch; the
  // handler hears only of an owner that was really lost.
  const bool hadOwner = !watcher.owner_.empty();
  watcher.unsubscribeAll();
  watcher.owner_.clear();
  if (hadOwner && watcher.handlers_.vanished) watcher.handlers_.vanished(watcher);
}

void BusNameWatcher::onSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                              const gchar* member, GVariant* parameters, gpointer self) {
  auto& watcher = *static_cast<BusNameWatcher*>(self);
  // Senders are unique connection names, and so is the stored owner, which makes plain text
  // comparison enough.
  if (!sender || watcher.owner_.empty() || watcher.owner_ != sender) return;
  if (watcher.handlers_.signal) watcher.handlers_.signal(watcher, path, interface, member, parameters);
}

std::string BusNameWatcher::systemBusAddress() {
  // A variable that is set but empty counts as unset.
  if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address) return address;
  return "unix:path=/run/dbus/system_bus_socket";
}

std::string BusNameWatcher::sessionBusAddress() {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!address) return "";
  std::string text = address;
  g_free(address);
  return text;
}

}  // namespace ns
