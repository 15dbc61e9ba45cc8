#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UserNotifications/UserNotification.h"

namespace ns {

class UserNotificationCenter;

// What the centre tells about the user's actions, on the main thread.
class UserNotificationCenterDelegate {
 public:
  virtual ~UserNotificationCenterDelegate() = default;
  virtual bool shouldPresentNotification(UserNotificationCenter& center,
                                         const objc::Ref<UserNotification>& notification) = 0;
  virtual void didActivateNotification(UserNotificationCenter& center,
                                       const objc::Ref<UserNotification>& notification) = 0;
};

// Desktop notifications through the freedesktop Notifications interface on the session bus
// (NSUserNotificationCenter). Bus work runs on a GLib context of the centre's own thread; every bus
// call has a time-out. A notification stays listed from its delivery until the server closes it
// or it is removed. Only the server that showed a notification can activate it.
class UserNotificationCenter final : public objc::Object {
 public:
  static constexpr const char* applicationName = "Corvix";
  static constexpr int busTimeoutMilliseconds = 5000;

  // The session bus's address, or the one given (tests name another bus).
  explicit UserNotificationCenter(std::optional<std::string> busAddress = std::nullopt);
  ~UserNotificationCenter() override;
  static objc::Ref<UserNotificationCenter> make(std::optional<std::string> busAddress = std::nullopt) {
    return std::make_shared<UserNotificationCenter>(std::move(busAddress));
  }
  static const objc::Ref<UserNotificationCenter>& defaultUserNotificationCenter();
  OBJC_OBJECT

  // Held weakly.
  void setDelegate(const std::shared_ptr<UserNotificationCenterDelegate>& delegate);
  std::shared_ptr<UserNotificationCenterDelegate> delegate() const;

  // Hands the notification to the server and returns once it answered or the call timed out.
  // Without a bus or a server the failure is logged and nothing is listed.
  void deliverNotification(const objc::Ref<UserNotification>& notification);
  void removeDeliveredNotification(const objc::Ref<UserNotification>& notification);
  std::vector<objc::Ref<UserNotification>> deliveredNotifications() const;

  struct Bus;

 private:
  void activated(std::uint32_t id, const std::string& sender, const std::string& action);
  void closed(std::uint32_t id, const std::string& sender);

  struct Delivered {
    objc::Ref<UserNotification> notification;
    std::string server;
  };

  std::unique_ptr<Bus> bus_;
  mutable std::mutex mutex_;
  std::map<std::uint32_t, Delivered> delivered_;
  std::weak_ptr<UserNotificationCenterDelegate> delegate_;
};

}  // namespace ns
