#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Queues/VXQueueQoS.h"
#include "Platform/ObjC/Protocol.h"

#define VX_QUEUE_PROTOCOL(X, C)                       \
  X(C, std::string, name, "name", const)              \
  X(C, VXQueueQoS, qos, "qos", const)                 \
  X(C, void, addWork, "addWork:", , std::function<void()>)

// A named queue of work items (blocks without arguments or result). Name and class are fixed when
// the queue is made; addWork never waits for the work.
class VXQueue {
 public:
  virtual ~VXQueue() = default;
  OBJC_PROTOCOL_MEMBERS(VX_QUEUE_PROTOCOL)
};

// A queue of the managed program without a name has the empty one, and one whose class is unknown
// the default class.
struct VXQueueForeignAnswers {
  template <class R, class... A>
  static R answer(const objc::ForeignCall& call, const objc::Value& reply, const ns::ErrorRef& error, const A&... args) {
    if constexpr (std::is_same_v<R, VXQueueQoS>)
      return makeVXQueueQoS(objc::from<std::uint64_t>(reply)).value_or(VXQueueQoS::defaultQoS);
    else if constexpr (std::is_same_v<R, std::string>)
      return reply.isNil() ? std::string() : objc::resultAs<std::string>(reply, call.foreign.self(), call.selector);
    else
      return objc::ForeignAnswers::answer<R>(call, reply, error, args...);
  }
};

OBJC_FOREIGN_ADAPTER(VXQueue, VX_QUEUE_PROTOCOL)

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
