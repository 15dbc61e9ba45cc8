/*
 * Translates between the program's notification model and the platform's notification in both
 * directions. Posting copies the fields across, adds two entries to the user information and
 * installs this object as the platform centre's delegate. A click comes back through that delegate
 * role, where a fresh model is filled, the two entries are unpacked and the program's own delegate
 * is told. The mutex guards only the reference to that delegate; the presentation flag is atomic
 * and needs no lock.
 */
#include "CorvixNativeApi/UserNotifications/HVUserNotificationCenter.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = HVUserNotificationCenter;
// Serves two roles: the selector this class answers when the platform reports a click, and the one
// it sends on to its own delegate.
constexpr const char* didActivateSelector = "userNotificationCenter:didActivateNotification:";

}  // namespace

VX_CLASS(HVUserNotificationCenter,
         .instanceMethods = {
             {"delegate", &C::delegate},
             {"setDelegate:", &C::setDelegate},
             {"alwaysPresentNotifications", &C::alwaysPresentNotifications},
             {"setAlwaysPresentNotifications:", &C::setAlwaysPresentNotifications},
             {"postNotification:", &C::postNotification},
             {"userNotificationCenter:shouldPresentNotification:",
              [](C& self, const objc::Ref<ns::UserNotificationCenter>& center,
                 const objc::Ref<ns::UserNotification>& notification) {
                // The C++ method takes the centre by reference, so a nil one cannot be passed on;
                // the flag gives the same answer directly.
                return center ? self.shouldPresentNotification(*center, notification) : self.alwaysPresentNotifications();
              }},
             {didActivateSelector,
              [](C& self, const objc::Ref<ns::UserNotificationCenter>& center,
                 const objc::Ref<ns::UserNotification>& notification) {
                if (center) self.didActivateNotification(*center, notification);
              }},
         },
         .classMethods = {{"defaultCenter", &C::defaultCenter}});

const objc::Ref<C>& C::defaultCenter() {
  // Built on the first call. The language runs the initialiser of a local static once, even when
  // threads race to it.
  static const objc::Ref<C> center = make();
  return center;
}

objc::Id C::delegate() const {
  const std::lock_guard lock(mutex_);
  // Turns the weak reference into a strong one under the lock; the result is nil once the delegate
  // has gone.
  return delegate_.lock();
}

void C::setDelegate(const objc::Id& delegate) {
  const std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

void C::postNotification(const objc::Ref<HVUserNotification>& model) {
  if (!model) return;
  auto notification = ns::UserNotification::make();
  notification->setTitle(model->title());
  notification->setSubtitle(model->subtitle());
  notification->setInformativeText(model->informativeText());
  notification->setSoundName(model->soundName());
  notification->setHasActionButton(model->hasActionButton());
  notification->setActionButtonTitle(model->actionButtonTitle());
  notification->setOtherButtonTitle(model->otherButtonTitle());
  // Starts from the caller's entries and then writes its own, so a caller's value under the
  // removal key is replaced on each post, and one under the identifier key only when the model has
  // an identifier.
  objc::Dictionary info = model->userInfo().value_or(objc::Dictionary{});
  if (const auto identifier = model->identifier()) info[HVUserNotification::identifierKey] = objc::Value(*identifier);
  info[HVUserNotification::removeWhenActivatedKey] = objc::Value(model->removeWhenActivated());
  notification->setUserInfo(std::move(info));

  // Set before delivery, so that a question or click following the delivery already finds this
  // object.
  platformCenter_->setDelegate(std::static_pointer_cast<C>(self()));
  platformCenter_->deliverNotification(notification);
}

bool C::shouldPresentNotification(ns::UserNotificationCenter&, const objc::Ref<ns::UserNotification>&) {
  return alwaysPresentNotifications_;
}

void C::didActivateNotification(ns::UserNotificationCenter& center, const objc::Ref<ns::UserNotification>& notification) {
  if (!notification) return;
  // This is not the object that was posted. A receiver has to match the two by identifier, not by
  // pointer.
  auto model = HVUserNotification::make();
  model->setTitle(notification->title());
  model->setSubtitle(notification->subtitle());
  model->setInformativeText(notification->informativeText());
  model->setSoundName(notification->soundName());
  model->setUserInfo(notification->userInfo());
  model->setHasActionButton(notification->hasActionButton());
  model->setActionButtonTitle(notification->actionButtonTitle());
  model->setOtherButtonTitle(notification->otherButtonTitle());
  model->setPresented(notification->isPresented());
  model->setActivationType(notification->activationType());
  if (const auto& info = notification->userInfo()) {
    // A missing entry, or one that is not a string, leaves the identifier unset.
    if (const auto it = info->find(HVUserNotification::identifierKey); it != info->end() && it->second.string())
      model->setIdentifier(*it->second.string());
    // The type is checked before the value is read; a number is accepted as well as a boolean, and
    // other types count as no request for removal.
    if (const auto it = info->find(HVUserNotification::removeWhenActivatedKey);
        it != info->end() && (it->second.isBoolean() || it->second.isNumber()) && it->second.boolValue()) {
      model->setRemoveWhenActivated(true);
      center.removeDeliveredNotification(notification);
    }
  }
  // The strong reference keeps the receiver alive during the call. The lock is already released by
  // then, so the receiver may call setDelegate without a deadlock.
  const objc::Id receiver = delegate();
  if (receiver && objc::respondsToSelector(objc::Value(receiver), didActivateSelector))
    objc::send(objc::Value(receiver), didActivateSelector, objc::Value(self()), objc::Value(model));
}
