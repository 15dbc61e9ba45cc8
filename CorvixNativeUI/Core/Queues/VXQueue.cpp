#include "CorvixNativeUI/Core/Queues/VXQueue.h"

#include <fmt/format.h>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{
    .name = "VXQueue",
    .selectors = {"name", "qos", "init", "initWithName:", "initWithName:qos:", "addWork:"},
}};
const objc::AdapterRegistration<VXQueue, VXQueueForeignAdapter> adapter{"VXQueue"};

}  // namespace

std::string VXQueueForeignAdapter::name() const { return objc::send<std::optional<std::string>>(foreign().self(), "name").value_or(""); }

VXQueueQoS VXQueueForeignAdapter::qos() const {
  return makeVXQueueQoS(objc::send<std::uint64_t>(foreign().self(), "qos")).value_or(VXQueueQoS::defaultQoS);
}

void VXQueueForeignAdapter::addWork(std::function<void()> work) { objc::send(foreign().self(), "addWork:", std::move(work)); }

void VXNamedQueue::initWithName(std::string name, VXQueueQoS qos) {
  name_ = std::move(name);
  qos_ = qos;
  createBackingQueue();
}

std::vector<objc::MethodDef> VXNamedQueue::queueMethods() {
  return {
      {"init", [](VXNamedQueue& self) { self.init(); }},
      {"initWithName:", [](VXNamedQueue& self, std::string name) { self.initWithName(std::move(name)); }},
      {"initWithName:qos:",
       [](VXNamedQueue& self, std::string name, std::uint64_t qos) {
         const auto known = makeVXQueueQoS(qos);
         if (!known) ns::fatal(fmt::format("{}: {} is not a quality-of-service class", self.objcClass().name(), qos));
         self.initWithName(std::move(name), *known);
       }},
      {"name", [](const VXNamedQueue& self) { return self.name(); }},
      {"qos", [](const VXNamedQueue& self) { return rawValue(self.qos()); }},
      {"addWork:",
       [](VXNamedQueue& self, std::function<void()> work) {
         if (work) self.addWork(std::move(work));
       }},
  };
}
