#pragma once

#include <cstdint>
#include <optional>

// How the user answers the credential picker: a listed credential, a typed user name and
// password, or a request for permissions. Crosses the class interface as a plain integer.
enum class VXCredentialPickerWindowControllerMode : std::int64_t {
  selectCredential = 0,
  specifyUsernameAndPassword = 1,
  requestPermissions = 2,
};

// Nothing for a number outside 0 to 2.
constexpr std::optional<VXCredentialPickerWindowControllerMode> vx_credentialPickerModeFromRawValue(std::int64_t raw) {
  if (raw < 0 || raw > 2) return std::nullopt;
  return static_cast<VXCredentialPickerWindowControllerMode>(raw);
}
