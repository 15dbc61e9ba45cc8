/*
 * Converts between raw numbers, queue classes and the values that dispatch queues and threads
 * take.
 */
#include "CorvixNativeUI/Core/Queues/VXQueueQoS.h"

std::optional<VXQueueQoS> makeVXQueueQoS(std::uint64_t rawValue) {
  switch (rawValue) {
    case 9:
    case 17:
    case 21:
    case 25:
    case 33: return static_cast<VXQueueQoS>(rawValue);
    default: return std::nullopt;
  }
}

// The cast relies on both enums using the same numbers.
dispatch::QoS dispatchQoS(VXQueueQoS qos) { return static_cast<dispatch::QoS>(rawValue(qos)); }

std::int64_t qualityOfService(VXQueueQoS qos) { return dispatch::qualityOfServiceFromQoS(dispatchQoS(qos)); }
