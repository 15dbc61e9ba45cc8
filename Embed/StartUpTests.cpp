/*
 * Exercises the start-up steps that can run without entering the runtime: argument shifting,
 * package path, environment, embedded configuration texts and the failure path for a missing
 * package. The environment tests change the variables of the test process and do not restore them,
 * so a test that depends on HOME or a MONO variable has to set it itself. The configuration texts
 * are compared with the resource files on disk and with fixed sizes and fragments.
 */
#include "Embed/StartUp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Stops at an early NULL and returns the short list, so the caller's comparison fails instead of
// reading on. With all expected items present, the next slot must be the NULL.
std::vector<std::string> terminatedVector(char** vector, size_t expectedSize) {
  std::vector<std::string> items;
  for (size_t index = 0; index < expectedSize; ++index) {
    if (vector[index] == nullptr) return items;
    items.emplace_back(vector[index]);
  }
  EXPECT_EQ(vector[expectedSize], nullptr);
  return items;
}

TEST(StartUpTests, ShiftedArgumentsPutTheApplicationAfterTheProgramPath) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{"/app/Corvix"}, {"/app/Corvix", "Corvix.exe"}},
      {{"/app/Corvix", "-a"}, {"/app/Corvix", "Corvix.exe", "-a"}},
      {{"/app/Corvix", "one", "two words"}, {"/app/Corvix", "Corvix.exe", "one", "two words"}},
      // A caller may pass no arguments at all; the runtime still needs a program path.
      {{}, {"Corvix", "Corvix.exe"}},
  };
  for (const auto& test : cases) {
    std::vector<std::string> texts = test.arguments;
    std::vector<char*> argv;
    // The pointers refer to the strings in texts, which must not grow or shrink from here on. The
    // empty case passes argc 0 with an argv that holds just the NULL.
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    char** shifted = CopyShiftedArgs(static_cast<int>(texts.size()), argv.data());
    EXPECT_THAT(terminatedVector(shifted, test.expected.size()), ElementsAreArray(test.expected));
    // Frees the array alone; its strings belong to texts or are constants.
    std::free(shifted);
  }
}

TEST(StartUpTests, PackagePathIsTheResourcesPathWithTheFileName) {
  char* path = CopyPackageFilePath("/b/Corvix.app/Contents/Resources");
  EXPECT_STREQ(path, "/b/Corvix.app/Contents/Resources/MonobjcPackage.dat");
  std::free(path);
}

TEST(StartUpTests, ConfigureMonoReplacesValuesAlreadySet) {
  // These values differ from the ones ConfigureMono writes, so a setenv call that kept existing
  // values would be noticed. The fixed HOME makes the registry path predictable.
  setenv("MONO_THREADS_SUSPEND", "coop", 1);
  setenv("MONO_CFG_DIR", "/elsewhere", 1);
  setenv("MONO_DISABLE_SHARED_AREA", "0", 1);
  setenv("HOME", "/home/someone", 1);
  ConfigureMono("/b/Resources");
  EXPECT_STREQ(std::getenv("MONO_DISABLE_SHARED_AREA"), "1");
  EXPECT_STREQ(std::getenv("MONO_THREADS_SUSPEND"), "preemptive");
  EXPECT_STREQ(std::getenv("MONO_CRASH_NOFILE"), "1");
  EXPECT_STREQ(std::getenv("MONO_CFG_DIR"), "/b/Resources");
  EXPECT_STREQ(std::getenv("MONO_REGISTRY_PATH"), "/home/someone/.mono/registry");
}

TEST(StartUpTests, ConfigureMonoWithoutHomeUsesTheUserDatabase) {
  // This record sits in storage owned by the C library. ConfigureMono looks the user up with
  // getpwuid_r and its own buffer, so the record stays usable in the loop.
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // The first pass removes HOME and the second sets it to an empty string; both must lead to the
  // user database.
  for (const bool empty : {false, true}) {
    if (empty)
      setenv("HOME", "", 1);
    else
      unsetenv("HOME");
    ConfigureMono("/b/Resources");
    EXPECT_EQ(std::string(std::getenv("MONO_REGISTRY_PATH")), std::string(user->pw_dir) + "/.mono/registry");
  }
}

TEST(StartUpTests, ConfigurationTextsAreTheResourceFilesByteForByte) {
  struct Case {
    const char* file;
    const char* text;
    std::int32_t size;
  };
  for (const auto& c : {Case{"machine.config", machine_config, machine_config_size},
                        Case{"CorvaneKeePass.Mac.dll.config", CorvaneKeePass_Mac_dll_config,
                             CorvaneKeePass_Mac_dll_config_size},
                        Case{"Corvix.exe.config", Corvix_exe_config, Corvix_exe_config_size}}) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(CORVIX_EMBED_RESOURCES_DIR) + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Building the string from the stored size, not up to the first NUL, makes a wrong size or a
    // stray NUL show up as a difference.
    EXPECT_EQ(std::string(c.text, static_cast<std::size_t>(c.size)), onDisk);
    // The terminator lies just past the counted bytes, so the text also works as a C string.
    EXPECT_EQ(c.text[c.size], '\0');
  }
}

TEST(StartUpTests, ConfigurationTextsAndTheirSizes) {
  // Equal lengths mean that the text holds no NUL before its end, so a reader of C strings sees
  // the whole of it.
  EXPECT_EQ(static_cast<size_t>(machine_config_size), std::strlen(machine_config));
  EXPECT_EQ(static_cast<size_t>(CorvaneKeePass_Mac_dll_config_size), std::strlen(CorvaneKeePass_Mac_dll_config));
  EXPECT_EQ(static_cast<size_t>(Corvix_exe_config_size), std::strlen(Corvix_exe_config));
  // Exact byte counts: an edit to either resource file, even to its white space, needs a new
  // number here.
  EXPECT_EQ(CorvaneKeePass_Mac_dll_config_size, 131);
  EXPECT_EQ(Corvix_exe_config_size, 516);

  const std::string xmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
  EXPECT_THAT(machine_config, StartsWith(xmlDeclaration));
  EXPECT_THAT(Corvix_exe_config, StartsWith(xmlDeclaration));
  // This text opens with a UTF-8 byte order mark and goes straight to its root element, with no
  // XML declaration as in the other two.
  EXPECT_THAT(CorvaneKeePass_Mac_dll_config, StartsWith("\xEF\xBB\xBF<configuration>"));
  EXPECT_THAT(CorvaneKeePass_Mac_dll_config,
              HasSubstr(R"(<dllmap dll="MonoPosixHelper" target="@executable_path/../MacOS/libMonoPosixHelper.dylib" />)"));
  EXPECT_THAT(Corvix_exe_config, HasSubstr(R"(<supportedRuntime version="v4.0" sku=".NETFramework,Version=v4.8" />)"));
  EXPECT_THAT(Corvix_exe_config,
              HasSubstr(R"(<assemblyIdentity name="System.Net.Http" publicKeyToken="b03f5f7f11d50a3a" culture="neutral" />)"));
  EXPECT_THAT(Corvix_exe_config, HasSubstr(R"(<bindingRedirect oldVersion="0.0.0.0-4.2.0.0" newVersion="4.2.0.0" />)"));
}

TEST(StartUpTests, MissingPackageIsReportedWithoutTouchingTheRuntime) {
  // Cleared first, so ENOENT must come from the call itself, which also shows that freeing the
  // path did not lose it.
  errno = 0;
  EXPECT_EQ(RegisterPackagedAssembliesWithMono("/nonexistent/Resources"), 0);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
