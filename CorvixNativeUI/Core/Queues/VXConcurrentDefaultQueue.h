#pragma once

#include <memory>
#include <mutex>

#include "CorvixNativeUI/Core/Queues/VXQueue.h"

// Passes work items on to a backing queue chosen once by the system version: a thread queue from
// system version 11 on, where dispatch queues needed working around, else a concurrent dispatch queue.
class VXConcurrentDefaultQueue : public VXNamedQueue {
 public:
  static objc::Ref<VXConcurrentDefaultQueue> make(std::string name = "", VXQueueQoS qos = VXQueueQoS::defaultQoS);
  OBJC_OBJECT

  objc::Ref<VXQueue> actualQueue() const;
  void setActualQueue(objc::Ref<VXQueue> queue);
  // Without a backing queue there is nowhere to run the work: a programming error.
  void addWork(std::function<void()> work) override;

 protected:
  void createBackingQueue() override;

 private:
  const bool enableBigSurWorkarounds_ = true;
  mutable std::mutex mutex_;
  objc::Ref<VXQueue> actualQueue_;
};
