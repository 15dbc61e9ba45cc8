#pragma once

#include <cstdint>
#include <optional>

// Why sessions were cut off when the user is offered to reconnect them; crosses the runtime as a
// plain integer.
enum class VXReconnectSessionsReason : std::int64_t {
  systemSleep = 0,      // the computer went to sleep
  applicationQuit = 1,  // the application quit
};

// The reason of that number; nothing for anything but 0 and 1.
constexpr std::optional<VXReconnectSessionsReason> makeVXReconnectSessionsReason(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 1) return std::nullopt;
  return static_cast<VXReconnectSessionsReason>(rawValue);
}

constexpr std::int64_t rawValue(VXReconnectSessionsReason reason) { return static_cast<std::int64_t>(reason); }
