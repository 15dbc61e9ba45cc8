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

// Ends the test unless the service answers: a failure saying `failure` where the services are
// required, else a skip saying `skip`.
#define CORVIX_REQUIRE_SERVICE_OR_SAY(reachable, failure, skip) \
  do {                                                          \
    if (!(reachable)) {                                         \
      if (corvixServicesRequired()) FAIL() << failure;          \
      GTEST_SKIP() << skip;                                     \
    }                                                           \
  } while (0)

// The same where `what` names the missing service.
#define CORVIX_REQUIRE_SERVICE(reachable, what) \
  CORVIX_REQUIRE_SERVICE_OR_SAY(reachable, "no " << (what), "no " << (what) << " (run the tests under scripts/with-services.sh)")
