#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// Whether the run demands its services (CI sets CORVIX_REQUIRE_SERVICES=1): a test that cannot
// reach one then fails instead of skipping.
inline bool corvixServicesRequired() {
  const char* value = std::getenv("CORVIX_REQUIRE_SERVICES");
  return value && std::string_view(value) == "1";
}

// Ends the test unless the service answers: a failure where the services are required, else a
// skip. `what` names the missing service.
#define CORVIX_REQUIRE_SERVICE(reachable, what)                                               \
  do {                                                                                        \
    if (!(reachable)) {                                                                       \
      if (corvixServicesRequired()) FAIL() << "no " << (what);                                \
      GTEST_SKIP() << "no " << (what) << " (run the tests under scripts/with-services.sh)";   \
    }                                                                                         \
  } while (0)
