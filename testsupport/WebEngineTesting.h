#pragma once

#include <gtest/gtest.h>

#include "Platform/WebKit/WebEngine.h"
#include "testsupport/ServicesRequired.h"

// Starts the web engine, or ends the test: a failure where the services are required, else a skip
// that says why (run the tests under scripts/with-services.sh to have a display).
#define CORVIX_REQUIRE_WEB_ENGINE()                                                        \
  do {                                                                                     \
    const auto started = ns::WebEngine::start();                                           \
    CORVIX_REQUIRE_SERVICE_OR_SAY(started, started.error()->localizedDescription(),        \
                                  started.error()->localizedDescription()                  \
                                      << " (run the tests under scripts/with-services.sh)"); \
  } while (0)
