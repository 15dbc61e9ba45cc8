/*
 * Delivers notifications to the desktop's notification server over D-Bus and brings the user's
 * reactions back. A delivery copies the texts into a Payload, runs notify() on the bus thread
 * while the caller waits, and lists the result under the server's id. Signals take the opposite
 * way: they arrive on the bus thread, where a closing edits the list at once and an activation is
 * passed on to the main queue. Both threads share the list under mutex_, which must not be held
 * while waiting for the bus thread.
 */
#include "Platform/UserNotifications/UserNotificationCenter.h"

#include <gio/gio.h>

#include <future>
#include <set>
#include <thread>

#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

constexpr const char* serverName = "org.freedesktop.Notifications";
constexpr const char* serverPath = "/org/freedesktop/Notifications";
constexpr const char* serverInterface = "org.freedesktop.Notifications";
// These keys go out with Notify and come back in ActionInvoked, where activated() compares them,
// so both sides have to use the same constants.
constexpr const char* defaultAction = "default";
constexpr const char* actionButtonAction = "action-button";

// What a post sends, copied on the caller's thread.
struct Payload {
  std::string summary;
  std::vector<std::string> bodyLines;
  std::optional<std::string> soundName;
  std::optional<std::string> actionButtonTitle;
};

// None, an empty string and text such as " \n" all count as blank, since no character outside the
// whitespace set is found.
bool isBlank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string escapedMarkup(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(escaped);
  g_free(escaped);
  return result;
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards. Null gives
// a general message.
std::string takeMessage(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

// Owns the bus thread, its GLib context and the connection. The connection and subscription are
// touched on that thread only, which is why they need no lock; other threads go through run().
struct UserNotificationCenter::Bus {
  Bus(UserNotificationCenter& owner, std::optional<std::string> busAddress)
      : center(owner), address(std::move(busAddress)), context(g_main_context_new()), loop(g_main_loop_new(context, FALSE)) {
    // Started in the body and not in the initializer list, because connection and subscription are
    // declared after thread and must have their values before it runs.
    thread = std::thread([this] {
      // GDBus delivers signals to the context that is the thread's default at the time of
      // subscribing. Without this push they would go to the global default context instead of this
      // loop.
      g_main_context_push_thread_default(context);
      g_main_loop_run(loop);
      disconnect();
      g_main_context_pop_thread_default(context);
    });
  }

  ~Bus() {
    // The quit is queued as work because a direct call made before the thread entered
    // g_main_loop_run() would be lost, and join() would then wait forever.
    run([this] { g_main_loop_quit(loop); });
    thread.join();
    g_main_loop_unref(loop);
    g_main_context_unref(context);
  }

  // Runs the work on the bus thread and waits for it.
  template <class F>
  auto run(F work) -> decltype(work()) {
    // The task stays on the caller's stack and GLib gets only its address, so this function must
    // not return before the work has run; get() sees to that. An exception from the work is stored
    // in the future and thrown again in the caller, not through GLib's C frames. Calling run() on
    // the bus thread itself would wait forever.
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer pending) -> gboolean {
          (*static_cast<decltype(task)*>(pending))();
          return G_SOURCE_REMOVE;
        },
        &task, nullptr);
    g_source_attach(source, context);
    // The context keeps its own reference from the attach until the source is removed, so only the
    // local one is dropped here.
    g_source_unref(source);
    return result.get();
  }

  // On the bus thread: the connection, made again when there is none or it was closed.
  GDBusConnection* connected(std::string& failure) {
    if (connection && !g_dbus_connection_is_closed(connection)) return connection;
    // Releases a connection that the bus has closed, along with its subscription, before a new one
    // takes its place.
    disconnect();
    GError* error = nullptr;
    std::string target;
    if (address) {
      target = *address;
    } else if (gchar* session = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
      target = session;
      g_free(session);
    } else {
      failure = takeMessage(error);
      return nullptr;
    }
    // Opens a private connection, not the process-wide one from g_bus_get_sync(), so closing it in
    // disconnect() affects no other user. The message-bus flag makes GDBus register with the bus,
    // which method calls to a named service need.
    connection = g_dbus_connection_new_for_address_sync(
        target.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
      failure = takeMessage(error);
      return nullptr;
    }
    // Neither sender nor member is filtered, so signals on this path and interface arrive from any
    // sender. The center compares the sender with the server stored for the id.
    subscription = g_dbus_connection_signal_subscribe(connection, nullptr, serverInterface, nullptr, serverPath,
                                                      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Bus::signal, this, nullptr);
    return connection;
  }

  void disconnect() {
    // Makes a repeated call harmless: connected() calls this before the first connection exists,
    // and the thread calls it again when its loop ends.
    if (!connection) return;
    if (subscription) g_dbus_connection_signal_unsubscribe(connection, subscription);
    subscription = 0;
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    connection = nullptr;
  }

  // A failed call gives an empty set, so notify() then falls back to plain text without actions.
  std::set<std::string> capabilities(GDBusConnection* bus) {
    std::set<std::string> offered;
    GVariant* reply = g_dbus_connection_call_sync(bus, serverName, serverPath, serverInterface, "GetCapabilities",
                                                  nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
                                                  busTimeoutMilliseconds, nullptr, nullptr);
    if (!reply) return offered;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    // The "&s" format lends a pointer into the reply; the set stores its own copy before the reply
    // is released.
    const gchar* name = nullptr;
    while (g_variant_iter_next(names, "&s", &name)) offered.insert(name);
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return offered;
  }

  struct Posted {
    std::uint32_t id;
    std::string server;
  };

  // On the bus thread: Notify, answering the server's id and unique name.
  std::optional<Posted> notify(const Payload& payload, std::string& failure) {
    GDBusConnection* bus = connected(failure);
    if (!bus) return std::nullopt;
    const auto offered = capabilities(bus);
    std::string body;
    for (const auto& line : payload.bodyLines) {
      // Separates lines without a leading break: "A" and "B" give "A\nB", while "B" alone stays
      // "B".
      if (!body.empty()) body += '\n';
      // A server with body-markup parses the body, so literal ampersands and angle brackets need
      // escaping. Any other server would show the escapes themselves.
      body += offered.contains("body-markup") ? escapedMarkup(line) : line;
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // The array is flat, a key followed by its label, so entries must be added in pairs. It stays
    // empty for a server without actions.
    if (offered.contains("actions")) {
      g_variant_builder_add(&actions, "s", defaultAction);
      g_variant_builder_add(&actions, "s", "Open");
      if (payload.actionButtonTitle) {
        g_variant_builder_add(&actions, "s", actionButtonAction);
        g_variant_builder_add(&actions, "s", payload.actionButtonTitle->c_str());
      }
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Asks the server to keep the notification after an action was invoked, so it can stay listed
    // here as well.
    g_variant_builder_add(&hints, "{sv}", "resident", g_variant_new_boolean(TRUE));
    if (payload.soundName) g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(payload.soundName->c_str()));

    // Sent as a raw message because g_dbus_connection_call_sync() returns just the body, and the
    // reply's sender is needed too.
    GDBusMessage* call = g_dbus_message_new_method_call(serverName, serverPath, serverInterface, "Notify");
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the expiry to the
    // server. g_variant_new() consumes both builders, so they are not cleared afterwards.
    g_dbus_message_set_body(call, g_variant_new("(susssasa{sv}i)", applicationName, 0u, "", payload.summary.c_str(),
                                                body.c_str(), &actions, &hints, -1));
    GError* error = nullptr;
    GDBusMessage* reply = g_dbus_connection_send_message_with_reply_sync(
        bus, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, busTimeoutMilliseconds, nullptr, nullptr, &error);
    g_object_unref(call);
    if (!reply) {
      failure = takeMessage(error);
      return std::nullopt;
    }
    std::optional<Posted> posted;
    // An error sent by the server arrives as an ordinary reply message, not as null, and has to be
    // extracted separately.
    if (g_dbus_message_to_gerror(reply, &error)) {
      failure = takeMessage(error);
    } else if (GVariant* answer = g_dbus_message_get_body(reply);
               answer && g_variant_is_of_type(answer, G_VARIANT_TYPE("(u)")) && g_dbus_message_get_sender(reply)) {
      std::uint32_t id = 0;
      g_variant_get(answer, "(u)", &id);
      // Copies the sender's name, which belongs to the reply released below.
      posted = Posted{id, g_dbus_message_get_sender(reply)};
    } else {
      failure = "the server's answer was not an identifier";
    }
    g_object_unref(reply);
    return posted;
  }

  void close(std::uint32_t id) {
    std::string failure;
    GDBusConnection* bus = connected(failure);
    if (!bus) return;
    GVariant* reply = g_dbus_connection_call_sync(bus, serverName, serverPath, serverInterface, "CloseNotification",
                                                  g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                  busTimeoutMilliseconds, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
  }

  // Runs on the bus thread. The parameter types are checked first because g_variant_get() requires
  // a format that matches the value.
  static void signal(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* member,
                     GVariant* parameters, gpointer self) {
    auto& bus = *static_cast<Bus*>(self);
    if (!sender) return;
    if (g_str_equal(member, "ActionInvoked") && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
      std::uint32_t id = 0;
      const gchar* action = nullptr;
      g_variant_get(parameters, "(u&s)", &id, &action);
      bus.center.activated(id, sender, action);
    } else if (g_str_equal(member, "NotificationClosed") && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
      std::uint32_t id = 0, reason = 0;
      g_variant_get(parameters, "(uu)", &id, &reason);
      bus.center.closed(id, sender);
    }
  }

  UserNotificationCenter& center;
  std::optional<std::string> address;
  GMainContext* context;
  GMainLoop* loop;
  std::thread thread;
  GDBusConnection* connection = nullptr;
  guint subscription = 0;
};

OBJC_CLASS(UserNotificationCenter, "NSUserNotificationCenter",
           .classMethods = {{"defaultUserNotificationCenter", &UserNotificationCenter::defaultUserNotificationCenter}});

// The thread gets a reference to a center still under construction, but it calls into it only from
// signals, and the subscription is first made by a later delivery. As the first member, bus_ would
// by default be destroyed after the list and the mutex, hence the explicit reset in the
// destructor.
UserNotificationCenter::UserNotificationCenter(std::optional<std::string> busAddress)
    : bus_(std::make_unique<Bus>(*this, std::move(busAddress))) {}

// The bus thread goes first: it calls into the centre until it has ended.
UserNotificationCenter::~UserNotificationCenter() { bus_.reset(); }

const objc::Ref<UserNotificationCenter>& UserNotificationCenter::defaultUserNotificationCenter() {
  static const objc::Ref<UserNotificationCenter> center = make();
  return center;
}

void UserNotificationCenter::setDelegate(const std::shared_ptr<UserNotificationCenterDelegate>& delegate) {
  const std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
  const std::lock_guard lock(mutex_);
  // Gives a strong reference that keeps the delegate alive during the caller's use, or null once
  // it is gone.
  return delegate_.lock();
}

void UserNotificationCenter::deliverNotification(const objc::Ref<UserNotification>& notification) {
  if (!notification) return;
  Payload payload;
  payload.summary = notification->title().value_or("");
  // A subtitle of " " with the informative text "Saved" gives the single body line "Saved".
  for (const auto& line : {notification->subtitle(), notification->informativeText()})
    if (!isBlank(line)) payload.bodyLines.push_back(*line);
  if (!isBlank(notification->soundName())) payload.soundName = notification->soundName();
  if (notification->hasActionButton() && !isBlank(notification->actionButtonTitle()))
    payload.actionButtonTitle = notification->actionButtonTitle();

  std::string failure;
  // Capturing by reference works because run() waits. mutex_ is not held here: the bus thread may
  // be in closed() waiting for it, and the two would block each other.
  const auto posted = bus_->run([&] { return bus_->notify(payload, failure); });
  if (!posted) {
    logLine("The notification \"" + payload.summary + "\" was not delivered: " + failure);
    return;
  }
  const std::lock_guard lock(mutex_);
  // If the server uses an id again, the new notification replaces the old entry.
  delivered_[posted->id] = {notification, posted->server};
}

void UserNotificationCenter::removeDeliveredNotification(const objc::Ref<UserNotification>& notification) {
  std::optional<std::uint32_t> id;
  {
    const std::lock_guard lock(mutex_);
    // Takes the first match in ascending id order, so a notification delivered twice loses one
    // entry per call.
    for (auto it = delivered_.begin(); it != delivered_.end(); ++it)
      if (it->second.notification == notification) {
        id = it->first;
        delivered_.erase(it);
        break;
      }
  }
  // Called after the lock has ended, for the same reason as in delivery. The entry is already
  // gone, so the closing signal that follows finds nothing to erase.
  if (id) bus_->run([&] { bus_->close(*id); });
}

std::vector<objc::Ref<UserNotification>> UserNotificationCenter::deliveredNotifications() const {
  const std::lock_guard lock(mutex_);
  std::vector<objc::Ref<UserNotification>> listed;
  for (const auto& [id, entry] : delivered_) listed.push_back(entry.notification);
  return listed;
}

void UserNotificationCenter::activated(std::uint32_t id, const std::string& sender, const std::string& action) {
  std::int64_t type = UserNotification::none;
  if (action == defaultAction) type = UserNotification::contentsClicked;
  else if (action == actionButtonAction) type = UserNotification::actionButtonClicked;
  else return;
  // The center may be destroyed while the block waits in the main queue. A weak reference lets the
  // block notice that without prolonging the center's life.
  const std::weak_ptr<objc::Object> weakSelf = weak_from_this();
  dispatch::Queue::main().async([weakSelf, id, sender, type] {
    const auto center = std::static_pointer_cast<UserNotificationCenter>(weakSelf.lock());
    if (!center) return;
    // Copied out so that the lock ends before delegate() takes the same non-recursive mutex, and
    // so that the delegate can call the center's own methods.
    objc::Ref<UserNotification> notification;
    {
      const std::lock_guard lock(center->mutex_);
      const auto it = center->delivered_.find(id);
      // Only the server that showed it speaks for it.
      if (it == center->delivered_.end() || it->second.server != sender) return;
      notification = it->second.notification;
    }
    notification->setActivationType(type);
    notification->setPresented(true);
    if (const auto delegate = center->delegate()) delegate->didActivateNotification(*center, notification);
  });
}

// Runs on the bus thread and edits the list directly, as no user code is called.
void UserNotificationCenter::closed(std::uint32_t id, const std::string& sender) {
  const std::lock_guard lock(mutex_);
  const auto it = delivered_.find(id);
  if (it != delivered_.end() && it->second.server == sender) delivered_.erase(it);
}

}  // namespace ns
