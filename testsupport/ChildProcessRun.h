#pragma once

#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

// Runs the body in a forked child and returns its exit status (-1 when it did not exit normally).
// Header-only, so the platform's tests can use it too.
//
// With dropPrivileges, a child running as root first becomes the unprivileged user "nobody"
// (65534), so that permission checks bite even when the tests run as root; the items the child
// must reach need permissions for others. The child also gets an environment of its own, for
// libraries that read it once per process.
inline int runInChild(const std::function<int()>& body, bool dropPrivileges = false) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (dropPrivileges && ::geteuid() == 0) {
      constexpr uid_t nobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(126);
    }
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
