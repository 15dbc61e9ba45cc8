/*
 * Runs an Xvfb child process for the lifetime of one object. The constructor spawns it with a pipe
 * on descriptor 3, waits for the display number to arrive there and points DISPLAY at it; when a
 * step fails, display_ stays empty and failure_ holds the reason. The destructor restores DISPLAY,
 * then terminates and reaps the child.
 */
#include "testsupport/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

PrivateXServer::PrivateXServer() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    failure_ = "no pipe for Xvfb";
    return;
  }
  // Xvfb writes the display number it chose to descriptor 3 once it accepts clients.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both pipe ends are close-on-exec, but the duplicate at 3 is not, so it survives into Xvfb.
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> arguments = {"Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    pid_ = -1;
    ::close(pipe[0]);
    failure_ = std::string("cannot start Xvfb: ") + std::strerror(spawned) + " (run scripts/install-deps.sh)";
    return;
  }
  std::string number;
  pollfd watched{.fd = pipe[0], .events = POLLIN, .revents = 0};
  // The parent's write end is closed by now, so an Xvfb that exits early ends the loop through end
  // of file. The 30 seconds apply to each poll anew.
  while (number.find('\n') == std::string::npos && ::poll(&watched, 1, 30000) > 0) {
    char buffer[16];
    const ssize_t count = ::read(pipe[0], buffer, sizeof buffer);
    if (count <= 0) break;
    number.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipe[0]);
  if (number.find('\n') == std::string::npos) {
    failure_ = "Xvfb did not report a display";
    return;
  }
  // Reading "99\n" gives ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
  variable_ = std::make_unique<ScopedEnvironmentVariable>("DISPLAY", display_.c_str());
}

PrivateXServer::~PrivateXServer() {
  variable_.reset();
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // A signal can interrupt the wait; giving up then would leave a zombie.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}
