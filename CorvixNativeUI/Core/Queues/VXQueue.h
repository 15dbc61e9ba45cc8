#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Queues/VXQueueQoS.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"

// A named queue of work items (blocks without arguments or result). Name and class are fixed when
// the queue is made; addWork never waits for the work.
class VXQueue {
 public:
  virtual ~VXQueue() = default;
  virtual std::string name() const = 0;
  virtual VXQueueQoS qos() const = 0;
  virtual void addWork(std::function<void()> work) = 0;
};

// A queue implemented by the managed program, called through the interface.
class VXQueueForeignAdapter final : public VXQueue, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  std::string name() const override;
  VXQueueQoS qos() const override;
  void addWork(std::function<void()> work) override;
};

// What the framework's queue classes share: the name and class, set by the initializers, which then
// make the class's backing queue.
class VXNamedQueue : public objc::Object, public VXQueue {
 public:
  std::string name() const override { return name_; }
  VXQueueQoS qos() const override { return qos_; }

  void init() { initWithName("", VXQueueQoS::defaultQoS); }
  void initWithName(std::string name) { initWithName(std::move(name), VXQueueQoS::defaultQoS); }
  void initWithName(std::string name, VXQueueQoS qos);

  // init, initWithName:, initWithName:qos:, name, qos and addWork:. A number that is no class is a
  // programming error.
  static std::vector<objc::MethodDef> queueMethods();

 protected:
  virtual void createBackingQueue() = 0;

 private:
  std::string name_;
  VXQueueQoS qos_ = VXQueueQoS::defaultQoS;
};
