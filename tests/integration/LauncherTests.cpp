// The launcher as a whole: Corvix starts the sample Corvix.exe under the embedded runtime.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/integration/ChildProcess.h"

namespace {

using integration::Environment;
using integration::runProcess;
using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kCorvix = CORVIX_EXECUTABLE;

// The sample program prints its name, the argument count and the arguments, and the test reads
// them back from its output.
TEST(LauncherTests, UserArgumentsReachTheManagedMainUnchangedAfterTheApplicationName) {
  // An argument that looks like a runtime option must still reach the managed program.
  const auto result = runProcess({kCorvix, "--verbose", "two words \u00fc"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // The line break after the name pins it to the end of its line, directly before the argument
  // lines.
  EXPECT_THAT(result.out, AllOf(HasSubstr("program: "), HasSubstr("/Corvix.exe\narguments")));
  // The count leaves out the program's own name. The second argument holds a space and a non-ASCII
  // letter, so splitting it or changing its encoding would show.
  EXPECT_THAT(result.out, HasSubstr("arguments: 2\nargument 0: --verbose\nargument 1: two words \u00fc\n"));

  const auto bare = runProcess({kCorvix});
  ASSERT_EQ(bare.exitStatus, 0) << bare.err;
  EXPECT_THAT(bare.out, HasSubstr("arguments: 0\n"));
}

// The five runtime variables start with values that differ from the expected ones, so one passed
// through unchanged fails the test. HOME is different: the caller's value is meant to be used, as
// the base of the registry path.
TEST(LauncherTests, RuntimeVariablesReplaceTheCallersValues) {
  // Two steps up from the executable and down again: ".../Contents/MacOS/Corvix" gives
  // ".../Contents/Resources".
  const std::string resources = std::filesystem::path(kCorvix).parent_path().parent_path() / "Resources";
  Environment environment;
  environment.set("MONO_DISABLE_SHARED_AREA", "0")
      .set("MONO_THREADS_SUSPEND", "coop")
      .set("MONO_CRASH_NOFILE", "0")
      .set("MONO_CFG_DIR", "/nonexistent")
      .set("MONO_REGISTRY_PATH", "/nonexistent/registry")
      .set("HOME", "/tmp/corvix-home");
  const auto result = runProcess({kCorvix}, environment);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // One long substring, so the five lines must also follow each other in this order.
  EXPECT_THAT(result.out, HasSubstr("environment MONO_DISABLE_SHARED_AREA=1\n"
                                    "environment MONO_THREADS_SUSPEND=preemptive\n"
                                    "environment MONO_CRASH_NOFILE=1\n"
                                    "environment MONO_CFG_DIR=" + resources + "\n"
                                    "environment MONO_REGISTRY_PATH=/tmp/corvix-home/.mono/registry\n"));
}

TEST(LauncherTests, WithoutHomeTheRegistryIsInTheUserDatabaseHomeFolder) {
  // The child runs under the same user, so the entry looked up here is the one it should fall back
  // to.
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // The variable is removed, not set to an empty text, which would be a different case.
  const auto result = runProcess({kCorvix}, Environment().unset("HOME"));
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("environment MONO_REGISTRY_PATH=" + std::string(user->pw_dir) + "/.mono/registry\n"));
}

TEST(LauncherTests, TheRuntimeReadsTheRegisteredMachineConfiguration) {
  // The resources folder holds no machine configuration file, so these come from the registered text.
  const auto result = runProcess({kCorvix});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("machine configuration: System.Data.SqlClient\n"));
  EXPECT_THAT(result.out, HasSubstr("http requests: System.Net.HttpWebRequest\n"));
}

TEST(LauncherTests, ExitStatusIsTheManagedReturnValue) {
  // 255 is the largest value that an exit status can carry, as the system passes on just eight
  // bits of it.
  for (const std::string status : {"7", "255"}) {
    const auto result = runProcess({kCorvix}, Environment().set("CORVIX_SAMPLE_EXIT_STATUS", status));
    EXPECT_EQ(result.exitStatus, std::stoi(status)) << result.err;
  }
}

TEST(LauncherTests, ManagedProgramLogsThroughANativeLoggerMadeByClassName) {
  const auto result = runProcess({kCorvix});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // Both lines are in one substring, so the message must come directly after the logger's class
  // name.
  EXPECT_THAT(result.out, HasSubstr("native logger: VXPrintLogger\n"
                                    "=i= Information - Corvix.exe - Hello from the managed program\n"));
  // The log message goes to standard output, and an error stream that is empty also rules out
  // warnings from the start-up.
  EXPECT_EQ(result.err, "");
}

TEST(LauncherTests, ANullReferenceStaysTheRuntimesAfterTheCrashHandlersAreInstalled) {
  const auto result = runProcess({kCorvix}, Environment().set("CORVIX_SAMPLE_SIGNAL_HANDLERS", "1"));
  // The runtime's own handler turns the fault into a managed exception: the crash handlers neither
  // see it nor end the process with the signal. (Debian's runtime does not match the exception to
  // its catch clause in an assembly loaded from the package, so it may end up unhandled.)
  EXPECT_EQ(result.signal, 0) << result.err;
  EXPECT_THAT(result.out, Not(HasSubstr("crash callback")));
  // Either outcome counts: the program's own message on standard output, or the exception's name
  // on standard error. The exit status is left open for that reason.
  EXPECT_TRUE(result.out.find("caught a managed null reference\n") != std::string::npos ||
              result.err.find("System.NullReferenceException") != std::string::npos)
      << result.out << result.err;
}

// With -D, nm lists the dynamic symbols, so this checks what other modules can look up at run
// time. A capital T stands for a global symbol in code and a capital R for one in read-only data.
TEST(LauncherTests, ExportsTheStartUpStepsAndConfigurationTexts) {
  const auto result = runProcess({NM_EXECUTABLE, "-D", "--defined-only", kCorvix});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  for (const char* step : {"CopyResourcesDirPath", "ConfigureMono", "RegisterMonoConfig", "CopyPackageFilePath",
                           "CopyShiftedArgs", "RegisterPackagedAssembliesWithMono", "InvokeMonoMain"})
    EXPECT_THAT(result.out, HasSubstr(std::string(" T ") + step + "\n"));
  for (const char* text : {"machine_config", "CorvaneKeePass_Mac_dll_config", "Corvix_exe_config"}) {
    EXPECT_THAT(result.out, HasSubstr(std::string(" R ") + text + "\n"));
    EXPECT_THAT(result.out, HasSubstr(std::string(" R ") + text + "_size\n"));
  }
}

// A copy of the launcher, its bridge and the runtime library in a bundle of our own, to take parts of it away.
class IncompleteBundleTests : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvix-bundle-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    contents_ = root_ / "Corvix.app" / "Contents";
    std::filesystem::create_directories(contents_ / "MacOS");
    // The launcher is copied, not linked, so that it finds its resources relative to this bundle.
    // The Resources folder is deliberately left out; the tests add what they need.
    std::filesystem::copy_file(kCorvix, contents_ / "MacOS" / "Corvix");
    std::filesystem::copy_file(MONOBJC_BRIDGE_LIBRARY,
                               contents_ / "MacOS" / std::filesystem::path(MONOBJC_BRIDGE_LIBRARY).filename());
    std::filesystem::create_directories(contents_ / "Frameworks");
    std::filesystem::copy_file(CORVIX_PLATFORM_LIBRARY,
                               contents_ / "Frameworks" / std::filesystem::path(CORVIX_PLATFORM_LIBRARY).filename());
  }
  // Runs after a failed set-up as well; if the folder was never made, root_ is empty and nothing
  // is removed.
  void TearDown() override { std::filesystem::remove_all(root_); }

  integration::ProcessResult run() const { return runProcess({(contents_ / "MacOS" / "Corvix").string()}); }

  std::filesystem::path root_;
  std::filesystem::path contents_;
};

TEST_F(IncompleteBundleTests, NoResourcesFolderIsReportedInOneLine) {
  const auto result = run();
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, AllOf(HasSubstr("Corvix: no resources folder"), EndsWith("\n")));
  // Together with the check for a line break at the end, a count of one means that the message is
  // a single line.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

TEST_F(IncompleteBundleTests, MissingOrUnreadablePackageIsReportedInOneLine) {
  // Now the folder exists but the package does not, which moves the failure one step on from the
  // test above.
  std::filesystem::create_directories(contents_ / "Resources");
  const std::string package = (contents_ / "Resources" / "MonobjcPackage.dat").string();
  auto result = run();
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "Corvix: cannot read the packaged assemblies in " + package + ": No such file or directory\n");

  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // launcher runs.
  std::ofstream(package) << "not a package";
  result = run();
  EXPECT_EQ(result.exitStatus, 1);
  // The reason is the system's text for ENOEXEC, so a file with the wrong content is told apart
  // from a missing one.
  EXPECT_EQ(result.err, "Corvix: cannot read the packaged assemblies in " + package + ": Exec format error\n");
  EXPECT_EQ(result.out, "");
}

}  // namespace
