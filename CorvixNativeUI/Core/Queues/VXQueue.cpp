/*
 * Holds what the queue classes share: storing the name and class, and the table of runtime methods
 * that the classes start from and may extend.
 */
#include "CorvixNativeUI/Core/Queues/VXQueue.h"

#include <fmt/format.h>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Send.h"

void VXNamedQueue::initWithName(std::string name, VXQueueQoS qos) {
  name_ = std::move(name);
  qos_ = qos;
  // Comes last because overrides read name() and qos(). A constructor could not make this call, as
  // the subclass's override is not in effect there.
  createBackingQueue();
}

std::vector<objc::MethodDef> VXNamedQueue::queueMethods() {
  return {
      {"init", [](VXNamedQueue& self) { self.init(); }},
      {"initWithName:", [](VXNamedQueue& self, std::string name) { self.initWithName(std::move(name)); }},
      {"initWithName:qos:",
       [](VXNamedQueue& self, std::string name, std::uint64_t qos) {
         // The number is checked before it becomes a class: 21 goes on, 22 ends in the fatal
         // error.
         const auto known = makeVXQueueQoS(qos);
         if (!known) ns::fatal(fmt::format("{}: {} is not a quality-of-service class", self.objcClass().name(), qos));
         self.initWithName(std::move(name), *known);
       }},
      {"name", [](const VXNamedQueue& self) { return self.name(); }},
      {"qos", [](const VXNamedQueue& self) { return rawValue(self.qos()); }},
      {"addWork:",
       [](VXNamedQueue& self, std::function<void()> work) {
         // Empty work is dropped here; direct C++ calls of addWork bypass this check.
         if (work) self.addWork(std::move(work));
       }},
  };
}

OBJC_PROTOCOL(VXQueue, VX_QUEUE_PROTOCOL, VXQueueForeignAnswers,
              .initializers = {"init", "initWithName:", "initWithName:qos:"});
