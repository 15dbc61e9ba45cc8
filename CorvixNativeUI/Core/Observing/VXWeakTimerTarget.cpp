/*
 * Stands between a repeating timer and its owner. The timer calls timer_action, which sends the
 * stored selector to the owner if it still lives and otherwise invalidates the timer. The mutex
 * guards the weak owner and the selector, and each accessor returns a copy or a strong reference,
 * so nothing is sent while the lock is held.
 */
#include "CorvixNativeUI/Core/Observing/VXWeakTimerTarget.h"

#include <array>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

VX_CLASS(VXWeakTimerTarget,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithTarget:actionSelector:", &VXWeakTimerTarget::initWithTarget},
              {"target", &VXWeakTimerTarget::target},
              {"setTarget:", &VXWeakTimerTarget::setTarget},
              {"actionSelector", &VXWeakTimerTarget::actionSelector},
              {"timer_action:", &VXWeakTimerTarget::timer_action},
          },
         .classMethods = {{"actionSelectorForTimer", [] { return VXWeakTimerTarget::actionSelectorForTimer(); }}});

objc::Ref<VXWeakTimerTarget> VXWeakTimerTarget::make(const objc::Id& target, std::string actionSelector) {
  auto weakTarget = std::make_shared<VXWeakTimerTarget>();
  weakTarget->initWithTarget(target, std::move(actionSelector));
  return weakTarget;
}

VXWeakTimerTarget::~VXWeakTimerTarget() {
  // Set before the lock is taken, so a tick that reads the flag from now on goes straight to
  // invalidating.
  deinited_ = true;
  std::lock_guard lock(mutex_);
  target_.reset();
}

const std::string& VXWeakTimerTarget::actionSelectorForTimer() {
  static const std::string selector = "timer_action:";
  return selector;
}

void VXWeakTimerTarget::initWithTarget(const objc::Id& target, std::string actionSelector) {
  std::lock_guard lock(mutex_);
  target_ = target;
  actionSelector_ = std::move(actionSelector);
}

objc::Id VXWeakTimerTarget::target() const {
  std::lock_guard lock(mutex_);
  return target_.lock();
}

void VXWeakTimerTarget::setTarget(const objc::Id& target) {
  std::lock_guard lock(mutex_);
  target_ = target;
}

std::string VXWeakTimerTarget::actionSelector() const {
  std::lock_guard lock(mutex_);
  return actionSelector_;
}

void VXWeakTimerTarget::timer_action(const ns::TimerRef& timer) {
  if (!deinited_) {
    // The strong reference keeps the owner alive until the action returns. target() has released
    // the mutex by then, so the action may itself call setTarget without deadlock.
    if (const auto owner = target()) {
      objc::send(objc::Value(owner), actionSelector(), timer);
      return;
    }
  }
  // Reached when the owner is gone or was set to null; a call without a timer then does nothing.
  if (timer) timer->invalidate();
}
