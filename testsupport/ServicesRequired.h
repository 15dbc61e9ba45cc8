#pragma once

#include <cstdlib>
#include <string_view>

// Whether the run demands its services (CI sets CORVIX_REQUIRE_SERVICES=1): a test that cannot
// reach one then fails instead of skipping.
inline bool corvixServicesRequired() {
  const char* value = std::getenv("CORVIX_REQUIRE_SERVICES");
  return value && std::string_view(value) == "1";
}
