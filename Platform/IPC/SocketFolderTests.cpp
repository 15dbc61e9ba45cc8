/*
 * Points the environment variables at temporary folders and checks which folder socketFolder
 * picks, the mode it gives it and which existing entries it refuses. The scoped variables keep the
 * real environment out of the tests.
 */
#include "Platform/IPC/SocketFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Gives 0 when nothing is there, which cannot pass for 0700. It does not follow links.
mode_t modeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST(SocketFolderTests, TheFolderIsMadePrivateInTheRuntimeFolderOrElseInTheTemporaryFolder) {
  TemporaryFolder runtime;
  {
    ScopedEnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    const auto folder = ns::ipc::socketFolder();
    ASSERT_TRUE(folder) << folder.error()->localizedDescription();
    EXPECT_EQ(*folder, (runtime / "corvix").string());
    // The mask drops the file type bits and keeps the permission and special bits.
    EXPECT_EQ(modeOf(*folder) & 07777, 0700u);
    // The second call meets the folder made by the first, which must be accepted too.
    EXPECT_TRUE(ns::ipc::socketFolder());
  }
  TemporaryFolder temporary;
  ScopedEnvironmentVariable xdg("XDG_RUNTIME_DIR", nullptr);
  ScopedEnvironmentVariable tmpdir("TMPDIR", temporary.path().c_str());
  const auto folder = ns::ipc::socketFolder();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, (temporary / ("corvix-" + std::to_string(::geteuid()))).string());
  EXPECT_EQ(modeOf(*folder) & 07777, 0700u);
}

TEST(SocketFolderTests, AFolderThatOthersCouldReachIsRefused) {
  TemporaryFolder runtime;
  ScopedEnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
  const std::string folder = (runtime / "corvix").string();
  std::filesystem::create_directory(runtime / "elsewhere");
  // mkdir's mode is reduced by the umask, so chmod sets the exact bits afterwards.
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"open to the group", [&] { ::mkdir(folder.c_str(), 0750); ::chmod(folder.c_str(), 0750); }},
      {"open to everyone", [&] { ::mkdir(folder.c_str(), 0777); ::chmod(folder.c_str(), 0777); }},
      {"a link to a private folder", [&] { std::filesystem::create_directory_symlink(runtime / "elsewhere", folder); }},
      {"a file", [&] { std::ofstream(folder) << "x"; }},
  };
  for (const auto& c : cases) {
    // All cases share one path, so the last entry has to go first. For a link this removes the
    // link and not its target.
    std::filesystem::remove_all(folder);
    c.make();
    EXPECT_FALSE(ns::ipc::socketFolder()) << c.what;
  }
  // Only root may give a folder to another user, so other users skip this case.
  if (::geteuid() == 0) {
    std::filesystem::remove_all(folder);
    ::mkdir(folder.c_str(), 0700);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(ns::ipc::socketFolder()) << "another user's folder";
  }
}

}  // namespace
