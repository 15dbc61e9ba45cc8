#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/ServicesRequired.h"

// An X server (Xvfb) of the test's own, on a display number it picks itself, with DISPLAY pointing
// at it for the test's lifetime. Keys typed into a shared display would reach other tests' windows.
class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool started() const { return !display_.empty(); }
  // Why it did not start.
  const std::string& failure() const { return failure_; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string failure_;
  std::unique_ptr<ScopedEnvironmentVariable> variable_;
};

// Starts the server into `server`, or ends the test: a failure where the services are required,
// else a skip that says why.
#define CORVIX_REQUIRE_PRIVATE_X_SERVER(server) \
  CORVIX_REQUIRE_SERVICE_OR_SAY((server).started(), (server).failure(), (server).failure())
