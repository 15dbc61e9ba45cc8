#pragma once

#include <cstdint>
#include <optional>

// What proves the device owner's presence; crosses the runtime interface as a signed 32-bit integer.
enum class VXLocalAuthenticationPolicy : std::int32_t {
  deviceOwnerAuthentication = 0,
  deviceOwnerAuthenticationWithBiometrics = 1,
};

// The policy of that number; nothing but for 0 and 1.
constexpr std::optional<VXLocalAuthenticationPolicy> makeVXLocalAuthenticationPolicy(std::int32_t rawValue) {
  if (rawValue == 0) return VXLocalAuthenticationPolicy::deviceOwnerAuthentication;
  if (rawValue == 1) return VXLocalAuthenticationPolicy::deviceOwnerAuthenticationWithBiometrics;
  return std::nullopt;
}
