#pragma once

#include <gtest/gtest.h>

#include "Platform/WebKit/WebEngine.h"
#include "testsupport/ServicesRequired.h"

// Starts the web engine, or ends the test: a failure where the services are required, else a skip
// that says why (run the tests under scripts/with-services.sh to have a display).
#define CORVIX_REQUIRE_WEB_ENGINE()                                                           \
  do {                                                                                        \
    if (const auto started = ns::WebEngine::start(); !started) {                              \
      const auto reason = started.error()->localizedDescription();                            \
      if (corvixServicesRequired()) FAIL() << reason;                                         \
      GTEST_SKIP() << reason << " (run the tests under scripts/with-services.sh)";           \
    }                                                                                         \
  } while (0)
