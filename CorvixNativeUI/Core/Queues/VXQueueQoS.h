#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Dispatch/QoS.h"

// The quality-of-service classes of the framework's queues, by the system's class numbers; crosses
// the runtime interface as its unsigned integer.
enum class VXQueueQoS : std::uint64_t {
  background = 9,
  utility = 17,
  defaultQoS = 21,
  userInitiated = 25,
  userInteractive = 33,
};

// The class of that number; nothing for any other number.
std::optional<VXQueueQoS> makeVXQueueQoS(std::uint64_t rawValue);
constexpr std::uint64_t rawValue(VXQueueQoS qos) { return static_cast<std::uint64_t>(qos); }
dispatch::QoS dispatchQoS(VXQueueQoS qos);
// The value threads and operation queues take: the class number, but -1 for the default class.
std::int64_t qualityOfService(VXQueueQoS qos);
