#pragma once

#include <cstdint>
#include <optional>

// A connection's state as the managed program reports it; the names are ours, the managed program
// gives the values their meaning. Crosses as its integer.
enum class VXConnectionStatus : std::uint64_t {
  status0 = 0,
  status1 = 1,
  status2 = 2,
  status3 = 3,
};

// The status of that number; nothing above 3.
std::optional<VXConnectionStatus> makeVXConnectionStatus(std::uint64_t rawValue);
