#pragma once

#include <atomic>
#include <mutex>

#include "CorvixNativeApi/UserNotifications/HVUserNotification.h"
#include "Platform/UserNotifications/UserNotificationCenter.h"

// Posts the managed program's notifications through the platform's centre and tells its delegate
// of the user's clicks, as a model again. The identifier and the removal flag travel in the user
// information. The server shows whatever it is given, so `alwaysPresentNotifications` is only the
// answer to the platform's question.
class HVUserNotificationCenter final : public objc::Object, public ns::UserNotificationCenterDelegate {
 public:
  explicit HVUserNotificationCenter(
      objc::Ref<ns::UserNotificationCenter> platformCenter = ns::UserNotificationCenter::defaultUserNotificationCenter())
      : platformCenter_(std::move(platformCenter)) {}
  static objc::Ref<HVUserNotificationCenter> make(
      objc::Ref<ns::UserNotificationCenter> platformCenter = ns::UserNotificationCenter::defaultUserNotificationCenter()) {
    return std::make_shared<HVUserNotificationCenter>(std::move(platformCenter));
  }
  static const objc::Ref<HVUserNotificationCenter>& defaultCenter();
  OBJC_OBJECT

  // Held weakly; sent userNotificationCenter:didActivateNotification: when it answers it.
  objc::Id delegate() const;
  void setDelegate(const objc::Id& delegate);
  bool alwaysPresentNotifications() const { return alwaysPresentNotifications_; }
  void setAlwaysPresentNotifications(bool always) { alwaysPresentNotifications_ = always; }
  const objc::Ref<ns::UserNotificationCenter>& platformCenter() const { return platformCenter_; }

  void postNotification(const objc::Ref<HVUserNotification>& notification);

  bool shouldPresentNotification(ns::UserNotificationCenter& center,
                                 const objc::Ref<ns::UserNotification>& notification) override;
  void didActivateNotification(ns::UserNotificationCenter& center,
                               const objc::Ref<ns::UserNotification>& notification) override;

 private:
  objc::Ref<ns::UserNotificationCenter> platformCenter_;
  mutable std::mutex mutex_;
  objc::Weak<objc::Object> delegate_;
  std::atomic<bool> alwaysPresentNotifications_ = false;
};
