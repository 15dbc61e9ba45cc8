/*
 * Holds the name and priority shared by the concurrent queues, turns the priority into a quality
 * of service and picks the default kind of queue for the system. Each initializer ends in
 * commonInit, which stores both values and then calls the virtual createQueue, where a subclass
 * builds what runs its blocks. The name is guarded by a mutex and the priority is atomic, so each
 * can be read and changed from several threads.
 */
#include "CorvixNativeApi/Queues/HVConcurrentQueue.h"

#include "CorvixNativeApi/Queues/HVConcurrentDispatchQueue.h"
#include "CorvixNativeApi/Queues/HVConcurrentThreadQueue.h"
#include "Platform/Dispatch/QoS.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The version of the user-interface library from which the default queue is a thread queue.
constexpr double threadQueueAppKitVersion = 1997.0;

}  // namespace

// The lambdas choose between overloads and call createQueue and addWorkWithBlock on the object, so
// a message to a subclass reaches its override.
VX_CLASS(HVConcurrentQueue,
         .instanceMethods = {
              {"init", [](HVConcurrentQueue& self) { self.init(); }},
              {"initWithName:",
               [](HVConcurrentQueue& self, std::optional<std::string> name) { self.initWithName(std::move(name)); }},
              {"initWithName:priority:",
               [](HVConcurrentQueue& self, std::optional<std::string> name, std::int64_t priority) {
                 self.initWithName(std::move(name), priority);
               }},
              {"commonInitWithName:priority:", &HVConcurrentQueue::commonInit},
              {"createQueue", [](HVConcurrentQueue& self) { self.createQueue(); }},
              {"addWorkWithBlock:",
               [](HVConcurrentQueue& self, std::function<void()> block) {
                 // An empty block stops here and does not reach the subclass.
                 if (block) self.addWorkWithBlock(std::move(block));
               }},
              {"name", &HVConcurrentQueue::name},
              {"setName:", &HVConcurrentQueue::setName},
              {"priority", &HVConcurrentQueue::priority},
              {"setPriority:", &HVConcurrentQueue::setPriority},
              {"qos", &HVConcurrentQueue::qos},
              {"qualityOfService", &HVConcurrentQueue::qualityOfService},
          },
         .classMethods = {
              {"defaultConcurrentQueue", [] { return HVConcurrentQueue::defaultConcurrentQueue(); }},
              {"defaultConcurrentQueueWithName:",
               [](std::optional<std::string> name) { return HVConcurrentQueue::defaultConcurrentQueue(std::move(name)); }},
              {"defaultConcurrentQueueWithName:priority:",
               [](std::optional<std::string> name, std::int64_t priority) {
                 return HVConcurrentQueue::defaultConcurrentQueue(std::move(name), priority);
               }},
              {"isMacOS11OrHigher", [] { return HVConcurrentQueue::isMacOS11OrHigher(); }},
          });

objc::Ref<HVConcurrentQueue> HVConcurrentQueue::make(std::string name, std::int64_t priority) {
  // Initialization follows construction because a virtual call from a constructor would not reach
  // a subclass's createQueue.
  auto queue = std::make_shared<HVConcurrentQueue>();
  queue->initWithName(std::move(name), priority);
  return queue;
}

objc::Ref<HVConcurrentQueue> HVConcurrentQueue::defaultConcurrentQueue(std::optional<std::string> name,
                                                                       std::int64_t priority) {
  // The factories take a plain string, so a missing name becomes an empty one here.
  if (isMacOS11OrHigher()) return HVConcurrentThreadQueue::make(name.value_or(""), priority);
  return HVConcurrentDispatchQueue::make(name.value_or(""), priority);
}

bool HVConcurrentQueue::isMacOS11OrHigher() {
  // The decision rests on the version of the user-interface library, not of the system, and the
  // limit itself counts as new enough.
  return ns::ProcessInfo::processInfo().appKitVersionNumber() >= threadQueueAppKitVersion;
}

void HVConcurrentQueue::commonInit(std::optional<std::string> name, std::int64_t priority) {
  setName(std::move(name));
  setPriority(priority);
  // Must come last: the overrides read the name and the quality of service while they build their
  // queue.
  createQueue();
}

// Returns a copy made under the lock, so the caller's string is unaffected by a later setName.
std::string HVConcurrentQueue::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

void HVConcurrentQueue::setName(std::optional<std::string> name) {
  std::lock_guard lock(mutex_);
  name_ = std::move(name).value_or("");
}

// Only the exact constants have a class of their own; nothing is rounded to the nearest.
// Priorities 1 and -32767 both give the default, 21.
std::uint32_t HVConcurrentQueue::qos() const {
  switch (priority()) {
    case highPriority: return static_cast<std::uint32_t>(dispatch::QoS::userInitiated);
    case lowPriority: return static_cast<std::uint32_t>(dispatch::QoS::utility);
    case backgroundPriority: return static_cast<std::uint32_t>(dispatch::QoS::background);
    default: return static_cast<std::uint32_t>(dispatch::QoS::defaultClass);
  }
}

// Goes through qos so that both values follow from one mapping: priority -2 gives 17 in both,
// while priority 0 gives 21 there and -1 here.
std::int64_t HVConcurrentQueue::qualityOfService() const {
  return dispatch::qualityOfServiceFromQoS(static_cast<dispatch::QoS>(qos()));
}
