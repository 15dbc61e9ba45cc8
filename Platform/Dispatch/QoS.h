#pragma once

#include <cstdint>
#include <optional>

// Quality-of-service classes of work, by the system's class numbers.
namespace dispatch {

enum class QoS : std::uint32_t {
  unspecified = 0,
  background = 9,
  utility = 17,
  defaultClass = 21,
  userInitiated = 25,
  userInteractive = 33,
};

// The class of a thread or operation queue's qualityOfService value (-1 is the default class).
QoS qosFromQualityOfService(std::int64_t qualityOfService);
// The qualityOfService value of a class; the default and unspecified classes give -1.
std::int64_t qualityOfServiceFromQoS(QoS qos);

// The class the calling thread runs its current work at. The kernel's scheduler does not know these
// classes, so they are bookkeeping for the code that asks.
QoS currentQoS();

namespace detail {
// Sets the calling thread's class and returns the previous one.
QoS exchangeCurrentQoS(QoS qos);
}  // namespace detail

}  // namespace dispatch
