// The relaunch helper as the application starts it before quitting: it waits for the process to
// end, then starts the bundle's program by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/Dispatch/RunLoop.h"
#include "tests/integration/ChildProcess.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;
using integration::Environment;
using integration::RunningProcess;

// Bounds the waits that are expected to succeed. A wait ends as soon as its condition holds, so
// the full time passes only when something has gone wrong.
constexpr auto patience = 30s;
const std::string relauncher = RELAUNCH_HELPER_EXECUTABLE;

// A file that does not exist yet gives an empty string, so started() can poll the record before
// the program has created it.
std::string read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds small bundles in a temporary folder, runs the helper on them and learns from the record
// file whether a bundle's program ran. The record's existence shows a start, its last line a
// finished start.
class RelaunchHelperTests : public ::testing::Test {
 protected:
  // A bundle whose program is a copy of the given one, named in its Info.plist.
  std::filesystem::path bundle(const std::string& path, const std::string& program = RELAUNCH_TARGET_EXECUTABLE,
                               const std::string& executableName = "Target") const {
    // An absolute path is used as it stands and a relative one is placed in the temporary folder.
    // The path must not be empty, because its first character is read.
    const std::filesystem::path at = path.front() == '/' ? std::filesystem::path(path) : folder.path() / path;
    std::filesystem::create_directories(at / "Contents" / "MacOS");
    std::ofstream(at / "Contents" / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
           "<string>"
        << executableName << "</string></dict></plist>\n";
    // With an empty program the bundle names an executable that is not there, and the test
    // supplies or omits it. Overwriting lets a loop build the same bundle again, as Watched.app is
    // in the zombie test.
    if (!program.empty())
      std::filesystem::copy_file(program, at / "Contents" / "MacOS" / executableName,
                                 std::filesystem::copy_options::overwrite_existing);
    return at;
  }

  // For helpers started directly as a RunningProcess; relaunch() sets the same variable itself.
  Environment environment() const { return Environment().set("CORVIX_RELAUNCH_RECORD", record.string()); }

  integration::ProcessResult relaunch(const std::vector<std::string>& arguments,
                                      Environment env = Environment()) const {
    std::vector<std::string> argv{relauncher};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    env.set("CORVIX_RELAUNCH_RECORD", record.string());
    return integration::runProcess(argv, env, 60s);
  }

  // Until the started program has recorded itself and seen the helper end.
  bool started() const {
    // The target writes this line last, after its parent is no longer the helper, so the rest of
    // the record is complete once it is found.
    return ns::RunLoop::main().runUntil([&] { return read(record).find("outlived\n") != std::string::npos; }, patience);
  }

  // True from the moment the target creates its record, which it does before it waits for the
  // helper to end.
  bool opened() const { return std::filesystem::exists(record); }

  // Must stay declared before the record, whose initialiser asks it for its path; members are
  // initialised in the order of declaration.
  TemporaryFolder folder;
  const std::filesystem::path record = folder.path() / "record";
};

TEST_F(RelaunchHelperTests, AnEndedProcessIsFollowedByTheBundlesProgramAloneInASessionOfItsOwn) {
  const auto target = bundle("Target.app");
  // A process that is no application: opened at once.
  RunningProcess sleeper({"/bin/sleep", "60"});
  const auto result = relaunch({target.string(), std::to_string(sleeper.pid())});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  ASSERT_TRUE(started());
  // The target counts its own name, so one argument means that nothing was passed on to it. The
  // whole text is compared, so an extra or missing line fails too.
  EXPECT_EQ(read(record), "arguments 1\nsession-leader yes\nfolder /\noutlived\n");
}

TEST_F(RelaunchHelperTests, TheRunningApplicationIsWaitedForUntilItEndsOrIsAZombie) {
  const auto target = bundle("Target.app");
  for (const bool reaped : {true, false}) {
    SCOPED_TRACE(reaped ? "ended and reaped" : "a zombie");
    // A record left from the first round would make opened() true at once in the second.
    std::filesystem::remove(record);
    // The watched program runs from inside a bundle, unlike the plain /bin/sleep of the test
    // above, and this is what makes the helper wait for it.
    const auto watched = bundle("Watched.app", "/bin/sleep", "sleep");
    RunningProcess application({(watched / "Contents" / "MacOS" / "sleep").string(), "60"});
    RunningProcess helper({relauncher, target.string(), std::to_string(application.pid())}, environment());
    // The condition holds if the helper ends or the target starts, so running out the 1.5 seconds
    // is the result wanted here.
    EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return helper.poll() || opened(); }, 1500ms))
        << "opened while the application runs: " << helper.result().err;
    ::kill(application.pid(), SIGKILL);
    // Without this wait the killed child stays a zombie: its identifier still exists although the
    // program has ended, and the helper must not go on waiting for it.
    if (reaped) {
      ASSERT_TRUE(application.waitForEnd(patience));
    }
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return helper.poll(); }, patience));
    EXPECT_EQ(helper.result().exitStatus, 0) << helper.result().err;
    EXPECT_TRUE(started());
  }
}

TEST_F(RelaunchHelperTests, ABadProcessIdentifierOpensNothingAndDoesNotWait) {
  const auto target = bundle("Target.app");
  // Zero and negative numbers do parse as integers, but to kill() they mean process groups, not
  // one process.
  for (const char* pid : {"0", "-3", "abc", ""}) {
    const auto result = relaunch({target.string(), pid});
    EXPECT_EQ(result.exitStatus, 1) << pid;
    EXPECT_NE(result.err.find("is not a process identifier"), std::string::npos) << result.err;
  }
  const auto alone = relaunch({target.string()});
  EXPECT_EQ(alone.exitStatus, 1);
  EXPECT_NE(alone.err.find("Usage: hvrelaunch"), std::string::npos) << alone.err;
  EXPECT_EQ(relaunch({}).exitStatus, 1);
  // Checked once after the runs, since a start in any of them would have left the record behind.
  EXPECT_FALSE(opened());
}

TEST_F(RelaunchHelperTests, ATildeStandsForTheHomeFolderAndOddCharactersStayLiteral) {
  bundle("X.app");
  RunningProcess sleeper({"/bin/sleep", "60"});
  // HOME is the temporary folder, so "~/X.app" has to lead to the bundle made above.
  const auto tilde = relaunch({"~/X.app", std::to_string(sleeper.pid())}, Environment().set("HOME", folder.path().string()));
  EXPECT_EQ(tilde.exitStatus, 0) << tilde.err;
  ASSERT_TRUE(started());

  // Otherwise the record of the first start would satisfy the second started().
  std::filesystem::remove(record);
  // A shell would split or expand this name at its spaces, quotes, semicolon and $(x), so a start
  // proves that the path was taken literally.
  const auto odd = bundle("A b 'c\" ;d $(x).app");
  const auto literal = relaunch({odd.string(), std::to_string(sleeper.pid())});
  EXPECT_EQ(literal.exitStatus, 0) << literal.err;
  EXPECT_TRUE(started());
}

TEST_F(RelaunchHelperTests, WhatIsNoLaunchableBundleIsRefusedWithTheExpandedPath) {
  RunningProcess sleeper({"/bin/sleep", "60"});
  const auto pid = std::to_string(sleeper.pid());
  const auto noInfo = folder.path() / "NoInfo.app";
  std::filesystem::create_directories(noInfo / "Contents" / "MacOS");
  // From Contents/MacOS three steps up leave the bundle: the name resolves to bin/sh beside
  // Escape.app in the temporary folder.
  const auto escape = bundle("Escape.app", "", "../../../bin/sh");
  const auto plain = bundle("Plain.app", "", "Plain");
  // The file exists under the right name but gets mode 0644, so the missing execute permission is
  // what rules it out.
  std::ofstream(plain / "Contents" / "MacOS" / "Plain") << "#!/bin/sh\n";
  ::chmod((plain / "Contents" / "MacOS" / "Plain").c_str(), 0644);
  const struct {
    std::string argument, expanded;
  } cases[] = {
      {"/nonexistent/X.app", "/nonexistent/X.app"},
      {noInfo.string(), noInfo.string()},
      {escape.string(), escape.string()},
      {plain.string(), plain.string()},
      {"~/Missing.app", (folder.path() / "Missing.app").string()},
  };
  for (const auto& c : cases) {
    const auto result = relaunch({c.argument, pid}, Environment().set("HOME", folder.path().string()));
    EXPECT_EQ(result.exitStatus, 1) << c.argument;
    // The line break belongs to the text searched for, so the message must end right after the
    // expanded path.
    EXPECT_NE(result.err.find("Error: could not relaunch application at " + c.expanded + "\n"), std::string::npos)
        << result.err;
  }
  EXPECT_FALSE(opened());
}

TEST_F(RelaunchHelperTests, AnApplicationThatKeepsRunningPastTheLimitIsNotReopened) {
  const auto target = bundle("Target.app");
  const auto watched = bundle("Watched.app", "/bin/sleep", "sleep");
  RunningProcess application({(watched / "Contents" / "MacOS" / "sleep").string(), "60"});
  // The application sleeps for 60 seconds against a limit of one, so the helper reaches its limit
  // while the application is still running.
  const auto result = relaunch({target.string(), std::to_string(application.pid())},
                               Environment().set("HVRELAUNCH_WAIT_SECONDS", "1"));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("was still running after 1 seconds"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Error: could not relaunch application at " + target.string()), std::string::npos);
  EXPECT_FALSE(opened());
}

}  // namespace
