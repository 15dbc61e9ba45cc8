/*
 * Bridges signals of the login manager on the system bus to notification centres. A BusNameWatcher
 * reports when the service's name appears, vanishes or signals; the first handler subscribes and
 * looks up this process's session, the last one translates signals and queues the posts for the
 * main thread. The mutex guards only the watcher pointer, while the two status flags are atomics
 * that the handlers write.
 */
#include "Platform/AppKit/LoginSessionMonitor.h"

#include <unistd.h>

#include "Platform/AppKit/BusNameWatcher.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"

namespace ns {
namespace {

constexpr const char* loginName = "org.freedesktop.login1";
constexpr const char* managerPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
constexpr const char* sessionInterface = "org.freedesktop.login1.Session";

// The centre and the name are moved into the closure, so they stay valid until the main queue runs
// it.
void postOnMain(objc::Ref<NotificationCenter> center, std::string name) {
  dispatch::Queue::main().async([center = std::move(center), name = std::move(name)] { center->post(name); });
}

}  // namespace

LoginSessionMonitor& LoginSessionMonitor::shared() {
  static LoginSessionMonitor monitor;
  return monitor;
}

void LoginSessionMonitor::start() {
  {
    std::lock_guard lock(mutex_);
    if (watcher_) return;
  }
  watch(BusNameWatcher::systemBusAddress());
}

// The watcher is moved out under the lock but destroyed after its release, so the mutex is not
// held during the teardown. The flags are cleared last, which overwrites whatever the handlers
// stored before that.
void LoginSessionMonitor::stop() {
  std::unique_ptr<BusNameWatcher> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(watcher_);
  }
  old.reset();
  listening_ = false;
  hasSession_ = false;
}

// Any earlier watcher is stopped first, so one bus is watched at a time. The handlers use the
// watcher they are passed, not watcher_, which is assigned only after construction.
void LoginSessionMonitor::watch(const std::string& address) {
  stop();
  BusNameWatcher::Handlers handlers;
  handlers.appeared = [this](BusNameWatcher& watcher) {
    // Sleep signals do not depend on a session, so this subscription comes before the lookup and
    // stays when the lookup fails.
    watcher.subscribe(managerInterface, "PrepareForSleep", managerPath);
    GVariant* reply = watcher.call(managerPath, managerInterface, "GetSessionByPID",
                                   g_variant_new("(u)", static_cast<guint32>(::getpid())), G_VARIANT_TYPE("(o)"));
    if (reply) {
      const gchar* session = nullptr;
      // The "&o" format borrows the path from the reply without copying, so the reply may be
      // released only after both subscriptions have used it.
      g_variant_get(reply, "(&o)", &session);
      watcher.subscribe(sessionInterface, "Lock", session);
      watcher.subscribe(sessionInterface, "Unlock", session);
      g_variant_unref(reply);
    }
    // Stored before listening_, so whoever sees isListening() turn true can already rely on
    // hasSession().
    hasSession_ = reply != nullptr;
    listening_ = true;
  };
  handlers.vanished = [this](BusNameWatcher&) {
    listening_ = false;
    hasSession_ = false;
  };
  handlers.signal = [](BusNameWatcher&, const char*, const char* interface, const char* member, GVariant* parameters) {
    const std::string_view which(member);
    if (std::string_view(interface) == managerInterface && which == "PrepareForSleep") {
      // The argument type is checked before unpacking because g_variant_get requires a matching
      // format.
      if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
      gboolean sleeping = FALSE;
      g_variant_get(parameters, "(b)", &sleeping);
      postOnMain(Workspace::sharedWorkspace()->notificationCenter(),
                 sleeping ? Workspace::willSleepNotification : Workspace::didWakeNotification);
      return;
    }
    // Lock and Unlock carry no arguments, so anything but the empty tuple is dropped.
    if (std::string_view(interface) != sessionInterface || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_UNIT))
      return;
    if (which == "Lock") postOnMain(DistributedNotificationCenter::defaultCenter(), screenIsLockedNotification);
    if (which == "Unlock") postOnMain(DistributedNotificationCenter::defaultCenter(), screenIsUnlockedNotification);
  };
  auto watcher = std::make_unique<BusNameWatcher>(address, loginName, std::move(handlers));
  std::lock_guard lock(mutex_);
  watcher_ = std::move(watcher);
}

}  // namespace ns
