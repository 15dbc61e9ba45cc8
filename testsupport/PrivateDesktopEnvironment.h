#pragma once

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <vector>

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

// A home, configuration and runtime folder of the test's own, and a compose file that holds only
// the locale's sequences: nothing of the user's (a personal keymap, compose file or tmux
// configuration) changes what keyboard and terminal tests see. Header-only, for the platform's
// tests too.
class PrivateDesktopEnvironment {
 public:
  PrivateDesktopEnvironment() {
    for (const char* folder : {"home", "config", "runtime"}) std::filesystem::create_directory(folder_ / folder);
    ::chmod((folder_ / "runtime").c_str(), 0700);
    std::ofstream(folder_ / "Compose") << "include \"%L\"\n";
    set("HOME", folder_ / "home");
    set("XDG_CONFIG_HOME", folder_ / "config");
    set("XDG_RUNTIME_DIR", folder_ / "runtime");
    set("XCOMPOSEFILE", folder_ / "Compose");
  }

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path runtimeFolder() const { return folder_ / "runtime"; }

 private:
  void set(const char* name, const std::filesystem::path& value) {
    variables_.push_back(std::make_unique<ScopedEnvironmentVariable>(name, value.c_str()));
  }

  TemporaryFolder folder_;
  std::vector<std::unique_ptr<ScopedEnvironmentVariable>> variables_;
};
