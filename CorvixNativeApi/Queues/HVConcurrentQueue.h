#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// A named work queue with a dispatch priority (2 high, 0 default, -2 low, -32768 background) from
// which the quality of service of whatever runs the work follows. This base makes no queue and drops
// the work it is given; its subclasses run each block concurrently.
class HVConcurrentQueue : public objc::Object {
 public:
  static constexpr std::int64_t highPriority = 2;
  static constexpr std::int64_t lowPriority = -2;
  static constexpr std::int64_t backgroundPriority = -32768;

  static objc::Ref<HVConcurrentQueue> make(std::string name = "", std::int64_t priority = 0);
  // A thread queue on systems whose user-interface library is 1997.0 or newer, else a dispatch queue.
  static objc::Ref<HVConcurrentQueue> defaultConcurrentQueue(std::optional<std::string> name = std::nullopt,
                                                             std::int64_t priority = 0);
  static bool isMacOS11OrHigher();

  OBJC_OBJECT

  void init() { commonInit(std::nullopt, 0); }
  void initWithName(std::optional<std::string> name) { commonInit(std::move(name), 0); }
  void initWithName(std::optional<std::string> name, std::int64_t priority) { commonInit(std::move(name), priority); }
  // Sets the name (empty when missing) and the priority, then makes the queue.
  void commonInit(std::optional<std::string> name, std::int64_t priority);

  std::string name() const;
  void setName(std::optional<std::string> name);
  std::int64_t priority() const { return priority_; }
  void setPriority(std::int64_t priority) { priority_ = priority; }
  // The dispatch class of the priority: 25, 17, 9, or 21 for any other priority.
  std::uint32_t qos() const;
  // The thread and operation-queue value: as qos, but -1 for the default class.
  std::int64_t qualityOfService() const;

  virtual void createQueue() {}
  virtual void addWorkWithBlock(std::function<void()> block) { static_cast<void>(block); }

 private:
  mutable std::mutex mutex_;
  std::string name_;
  std::atomic<std::int64_t> priority_{0};
};
