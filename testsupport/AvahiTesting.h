#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Network/AvahiSession.h"
#include "testsupport/WebEngineTesting.h"

// Reaches the Avahi daemon, or ends the test: a failure where the services are required, else a
// skip that says why (scripts/with-services.sh starts a daemon of its own when run as root).
#define CORVIX_REQUIRE_AVAHI()                                                                  \
  do {                                                                                          \
    int avahiError = 0;                                                                         \
    CORVIX_REQUIRE_SERVICE_OR_SAY(ns::AvahiSession::current().client(avahiError),               \
                                  "no Avahi daemon (error " << avahiError << ")",               \
                                  "no Avahi daemon (run the tests as root under scripts/with-services.sh)"); \
  } while (0)

// A tag for host and service names that no other test, in this process or another, announces.
inline std::string avahiUniqueTag() {
  static unsigned counter = 0;
  char tag[32];
  std::snprintf(tag, sizeof tag, "%x%x%x", static_cast<unsigned>(::getpid()),
                static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xffff), ++counter);
  return tag;
}

// A service announced with avahi-publish for as long as the object lives.
class AvahiPublication {
 public:
  AvahiPublication(const std::string& name, const std::string& type, int port)
      : AvahiPublication(std::vector<std::string>{"-s", name, type, std::to_string(port)}) {}
  // avahi-publish with these arguments: "-a -R host.local 127.0.0.2" for an address record, "-s -H
  // host.local name type port" for a service on that host.
  explicit AvahiPublication(std::vector<std::string> publishArguments) {
    std::string what;
    for (const auto& argument : publishArguments) what += (what.empty() ? "" : " ") + argument;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    std::vector<std::string> arguments{"avahi-publish"};
    arguments.insert(arguments.end(), publishArguments.begin(), publishArguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    extern char** environ;
    if (posix_spawnp(&pid_, "avahi-publish", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // Announced once it says so.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && said.find("Established") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{.fd = out[0], .events = POLLIN, .revents = 0};
      if (::poll(&readable, 1, 1000) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    established_ = said.find("Established") != std::string::npos;
    if (!established_) ADD_FAILURE() << "avahi-publish did not announce " << what << ": " << said;
  }
  ~AvahiPublication() { withdraw(); }
  AvahiPublication(const AvahiPublication&) = delete;
  AvahiPublication& operator=(const AvahiPublication&) = delete;

  bool established() const { return established_; }
  void withdraw() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool established_ = false;
};
