#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Dispatch/Timer.h"
#include "Platform/ObjC/Object.h"

// The target of a repeating timer that passes each tick on to its owner, held weakly, so the timer
// never keeps the owner alive; once the owner is gone the next tick invalidates the timer.
class VXWeakTimerTarget : public objc::Object {
 public:
  static objc::Ref<VXWeakTimerTarget> make(const objc::Id& target, std::string actionSelector);
  ~VXWeakTimerTarget() override;
  OBJC_OBJECT

  // The selector a timer must be given together with this target: "timer_action:".
  static const std::string& actionSelectorForTimer();

  void initWithTarget(const objc::Id& target, std::string actionSelector);
  objc::Id target() const;
  void setTarget(const objc::Id& target);
  std::string actionSelector() const;
  // The tick: sends actionSelector to the live owner with the timer, else invalidates the timer.
  void timer_action(const ns::TimerRef& timer);

 private:
  std::atomic<bool> deinited_{false};
  mutable std::mutex mutex_;
  std::weak_ptr<objc::Object> target_;
  std::string actionSelector_;
};
