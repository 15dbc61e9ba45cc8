#pragma once

#include <cstdint>
#include <optional>

// Where a page's data stands. Only the managed program gives the states after the initial one a
// meaning; across the runtime the state is a plain integer and any value is kept.
enum class VXUIDataState : std::int64_t {
  initial = 0,
  stateOne = 1,
  stateTwo = 2,
};

// The state of that number; nothing for anything but 0, 1 and 2.
constexpr std::optional<VXUIDataState> makeVXUIDataState(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<VXUIDataState>(rawValue);
}

constexpr std::int64_t rawValue(VXUIDataState state) { return static_cast<std::int64_t>(state); }
