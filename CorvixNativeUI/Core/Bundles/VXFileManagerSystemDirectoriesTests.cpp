/*
 * Runs the folder lookups inside a temporary home folder, so the expected paths do not depend on
 * the machine's own settings. The fixture points HOME at that folder and clears the XDG variables
 * and TMPDIR before a test body starts; tests then override single variables to see the paths
 * follow. The calls go partly through selectors and partly through the native methods. A subclass
 * with fixed base folders shows that joining reads the base through the virtual getters.
 */
#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

class VXFileManagerSystemDirectoriesTests : public ::testing::Test {
 protected:
  // Has to be declared before the variables: home_ reads its path during construction, and on
  // destruction the environment is restored before the folder goes away.
  TemporaryFolder folder_;
  std::string home() const { return folder_.path().string(); }
  ScopedEnvironmentVariable home_{"HOME", folder_.path().c_str()};
  // A null value stands for an absent variable, so the defaults under HOME apply, such as .cache
  // for the caches.
  ScopedEnvironmentVariable config_{"XDG_CONFIG_HOME", nullptr};
  ScopedEnvironmentVariable data_{"XDG_DATA_HOME", nullptr};
  ScopedEnvironmentVariable state_{"XDG_STATE_HOME", nullptr};
  ScopedEnvironmentVariable cache_{"XDG_CACHE_HOME", nullptr};
  ScopedEnvironmentVariable dataDirs_{"XDG_DATA_DIRS", nullptr};
  ScopedEnvironmentVariable tmp_{"TMPDIR", nullptr};
};

TEST_F(VXFileManagerSystemDirectoriesTests, EveryFolderBySelectorFollowsTheEnvironment) {
  const objc::Value directories(VXFileManagerSystemDirectories::make());
  // One row per getter without arguments. The user's folders lie under the temporary home, except
  // the temporary folder, while the system's are fixed paths.
  const struct {
    const char* selector;
    std::string expected;
  } cases[] = {
      {"userHomePath", home()},
      {"userDocumentsPath", home() + "/Documents"},
      {"userDesktopPath", home() + "/Desktop"},
      {"userDownloadsPath", home() + "/Downloads"},
      {"userPicturesPath", home() + "/Pictures"},
      {"userLibraryPath", home() + "/.local/state"},
      {"userApplicationSupportPath", home() + "/.local/share"},
      {"userCachesPath", home() + "/.cache"},
      {"userTemporaryPath", "/tmp/"},
      {"systemApplicationsPath", "/usr/local/share/applications"},
      {"systemApplicationSupportPath", "/usr/local/share"},
  };
  for (const auto& c : cases) EXPECT_EQ(objc::send<std::string>(directories, c.selector), c.expected) << c.selector;

  // Nothing is cached: a changed environment shows at the next call.
  std::filesystem::create_directories(folder_ / ".config");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the next
  // lookup. The file's $HOME must be expanded, which turns the entry into the Bilder folder of the
  // temporary home.
  std::ofstream(folder_ / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // Set on top of the fixture's cleared values and after the first round of calls on the same
  // object, so a cached path would show up as a stale answer.
  const ScopedEnvironmentVariable cache("XDG_CACHE_HOME", "/var/cache/me");
  const ScopedEnvironmentVariable tmp("TMPDIR", "/scratch");
  EXPECT_EQ(objc::send<std::string>(directories, "userPicturesPath"), home() + "/Bilder");
  EXPECT_EQ(objc::send<std::string>(directories, "userCachesPath"), "/var/cache/me");
  // The variable has no trailing "/", yet the answer has one: "/scratch" becomes "/scratch/".
  EXPECT_EQ(objc::send<std::string>(directories, "userTemporaryPath"), "/scratch/");
  EXPECT_EQ(objc::send<std::string>(directories, "userApplicationCachesPathForApplicationWithBundleIdentifier:", "a.b"),
            "/var/cache/me/a.b");
}

TEST_F(VXFileManagerSystemDirectoriesTests, ApplicationSupportFoldersJoinTheName) {
  const auto directories = VXFileManagerSystemDirectories::make();
  EXPECT_EQ(directories->userApplicationSupportPathForApplicationNamed("Corvix"), home() + "/.local/share/Corvix");
  EXPECT_EQ(directories->systemApplicationSupportPathForApplicationNamed("Corvix"), "/usr/local/share/Corvix");
  // An empty name leaves the base as it is, with no "/" added at the end.
  EXPECT_EQ(directories->userApplicationSupportPathForApplicationNamed(""), home() + "/.local/share");
  const ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data/");
  // The base's own trailing "/" is not doubled: "/data/" and "Corvix" give "/data/Corvix".
  EXPECT_EQ(directories->userApplicationSupportPathForApplicationNamed("Corvix"), "/data/Corvix");
}

TEST_F(VXFileManagerSystemDirectoriesTests, TheCachesSubfolderIsCreatedOnlyWhenAsked) {
  const auto directories = VXFileManagerSystemDirectories::make();
  const std::string expected = home() + "/.cache/com.example.app";
  EXPECT_EQ(directories->userApplicationCachesPathForApplicationWithBundleIdentifier("com.example.app"), expected);
  EXPECT_EQ(directories->userApplicationCachesPathForApplicationWithBundleIdentifier("com.example.app", false), expected);
  // Must come before the first call with true, since it proves that neither form above created
  // even the Caches folder.
  EXPECT_FALSE(std::filesystem::exists(folder_ / ".cache"));

  // Neither .cache nor the subfolder exists yet, so this one call has to create both.
  EXPECT_EQ(directories->userApplicationCachesPathForApplicationWithBundleIdentifier("com.example.app", true), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  // The second call finds the folder in place and must succeed with the same path.
  EXPECT_EQ(directories->userApplicationCachesPathForApplicationWithBundleIdentifier("com.example.app", true), expected);

  // Puts a plain file where the subfolder would go. Without the flag the path is still returned;
  // with it the call has to fail.
  std::ofstream(folder_ / ".cache/plain") << "x";
  EXPECT_EQ(directories->userApplicationCachesPathForApplicationWithBundleIdentifier("plain", false),
            home() + "/.cache/plain");
  const objc::Value receiver(directories);
  ns::ErrorRef error;
  // The error travels in its own parameter, so only the identifier and the flag are passed as
  // arguments although the selector has three parts.
  EXPECT_TRUE(objc::sendWithError(receiver, "userApplicationCachesPathForApplicationWithBundleIdentifier:"
                                            "createIfNecessary:error:",
                                  error, "plain", true)
                  .isNil());
  // Stops the test on a null error, because the next lines dereference it.
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), 0);
  EXPECT_EQ(error->localizedDescription(),
            "Failed to get application caches folder: The path exists but isn't a directory");
  // The failed call must leave the file in the way untouched.
  EXPECT_EQ(TemporaryFolder::contents(folder_ / ".cache/plain"), "x");
}

// A subclass's base folder is used by the joining operations.
class RootedDirectories final : public VXFileManagerSystemDirectories {
 public:
  // The three bases cover the joining cases: the root must not give "//App", an empty base must
  // not gain a leading "/", and "/c" is the ordinary case.
  std::string userApplicationSupportPath() const override { return "/"; }
  std::string systemApplicationSupportPath() const override { return ""; }
  std::string userCachesPath() const override { return "/c"; }
};

TEST_F(VXFileManagerSystemDirectoriesTests, JoiningReadsTheBaseFolderThroughTheProperty) {
  const RootedDirectories directories;
  // The joining methods are not virtual themselves; they reach the overrides through the getters
  // they call.
  EXPECT_EQ(directories.userApplicationSupportPathForApplicationNamed("App"), "/App");
  EXPECT_EQ(directories.systemApplicationSupportPathForApplicationNamed("App"), "App");
  EXPECT_EQ(directories.userApplicationCachesPathForApplicationWithBundleIdentifier("id"), "/c/id");
}

}  // namespace
