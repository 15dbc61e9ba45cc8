/*
 * Checks the facts, their defaults and the shell's order of sources against files and answers that
 * the tests supply. The fixture starts from the machine's sources and replaces all but the UUID
 * paths, which one test sets itself. Each test changes the fixture's files or members and then
 * builds a fresh object from them. The last test instead compares the shared object's selectors
 * with its native methods.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemInformation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/Base/Date.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// Keeps the supplied answers as members. The user and tool sources capture this and read user_ and
// tool_ when called, so a test can change either after SetUp, even for an object already built.
class VXSystemInformationTests : public ::testing::Test {
 protected:
  void SetUp() override {
    defaults_ = ns::UserDefaults::make("com.example.system", folder_ / "defaults");
    sources_ = VXSystemInformationSources::machine();
    sources_.osVersion = [] { return "Debian GNU/Linux 12 (bookworm), kernel 6.1.0"; };
    sources_.model = folder_ / "product_name";
    sources_.cpuInfo = folder_ / "cpuinfo";
    sources_.user = [this] { return user_; };
    sources_.directoryTool = [this]() -> std::optional<std::string> { return tool_; };
    sources_.hostName = [] { return "build-host"; };
    sources_.settings = VXUserDefaultsDataStore::make(defaults_)->container();
  }
  // The screens are shared by the whole process, so two screens set in one test would break the
  // count of 1 expected in another.
  void TearDown() override { ns::Screen::resetScreens(); }

  void write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // A directory tool that answers for the user's record only.
  void useTool(const std::string& output) {
    const auto path = folder_ / "dscl";
    // The output goes through a file of its own, so that tabs, carriage returns and the like need
    // no quoting in the script.
    write("dscl.out", output);
    // Any other arguments make the script exit with 1 and print nothing.
    std::ofstream(path) << "#!/bin/sh\n[ \"$1 $2 $3 $4\" = \". -read /Users/alice UserShell\" ] || exit 1\ncat '"
                        << (folder_ / "dscl.out").string() << "'\n";
    ::chmod(path.c_str(), 0755);
    tool_ = path.string();
  }
  // Copies the sources, so a later change to sources_ itself shows only in an object made after
  // it.
  VXSystemInformation information() const { return VXSystemInformation(sources_); }

  TemporaryFolder folder_;
  objc::Ref<ns::UserDefaults> defaults_;
  VXSystemInformationSources sources_;
  std::optional<VXSystemUser> user_ = VXSystemUser{"alice", "Alice Example", "/bin/zsh"};
  std::optional<std::string> tool_;
};

TEST_F(VXSystemInformationTests, TheReportHasATitleAndSevenLabelledLines) {
  write("product_name", "Standard PC (Q35 + ICH9, 2009)\n");
  // Two processors, of which only the first model name may appear in the report.
  write("cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\n"
                   "processor\t: 1\nmodel name\t: Second\n");
  ns::Screen::setScreens({ns::Screen::make(), ns::Screen::make()});
  // Neither a language list nor a locale text (the environment's global values are hidden).
  ASSERT_TRUE(defaults_->setObject(objc::Array{}, "AppleLanguages"));
  // A date is not text, so the locale falls back to "en_US".
  ASSERT_TRUE(defaults_->setObject(ns::Date(1), "AppleLocale"));
  EXPECT_EQ(information().description(),
            "System Information:\n"
            "  OS Version: Debian GNU/Linux 12 (bookworm), kernel 6.1.0\n"
            "  Model: Standard PC (Q35 + ICH9, 2009)\n"
            "  Processor: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
            "  Screen Count: 2\n"
            "  Current Language: en\n"
            "  Current Locale: en_US\n"
            "  Default Shell: /bin/zsh");
  const auto info = information();
  EXPECT_EQ(info.computerName(), "build-host");
  EXPECT_EQ(info.userName(), "alice");
  EXPECT_EQ(info.fullUserName(), "Alice Example");
}

TEST_F(VXSystemInformationTests, MissingSourcesGiveTheDefaults) {
  user_.reset();
  sources_.osVersion = nullptr;
  sources_.hostName = nullptr;
  // The list holds one path that does not exist, so no UUID can be found.
  sources_.systemUUID = {folder_ / "no-uuid"};
  const auto info = information();
  const auto report = info.description();
  // The model and processor files have not been written yet, so their lines are blank. The lines
  // after them are not compared, as they can depend on the environment.
  EXPECT_NE(report.find("\n  OS Version: \n  Model: \n  Processor: \n"), std::string::npos) << report;
  EXPECT_EQ(info.systemUUID(), std::nullopt);
  EXPECT_EQ(info.computerName(), "");
  EXPECT_EQ(info.userName(), "");
  EXPECT_EQ(info.fullUserName(), "");

  // The explicit length of 9 is needed because the text starts with a zero byte, where a plain C
  // string would end. Two control bytes before "Model" and two after it are trimmed.
  write("product_name", std::string("\0\x01Model\x7f\0", 9));
  // The key matches but nothing follows the colon, so the brand is empty.
  write("cpuinfo", "model name:\n");
  EXPECT_EQ(information().modelIdentifier(), "Model");
  EXPECT_EQ(information().cpuBrand(), "");
  // The byte 0xFF never occurs in UTF-8, so the whole name is refused rather than partly kept.
  write("product_name", "\xff\xfe bad");
  EXPECT_EQ(information().modelIdentifier(), "");

  // The first entry of the list is the current language.
  ASSERT_TRUE(defaults_->setObject(objc::Array{"de-DE", "en"}, "AppleLanguages"));
  ASSERT_TRUE(defaults_->setObject("de_DE", "AppleLocale"));
  EXPECT_EQ(information().currentLanguage(), "de-DE");
  EXPECT_EQ(information().currentLocale(), "de_DE");
}

TEST_F(VXSystemInformationTests, TheShellComesFromTheFirstSourceThatAnswers) {
  // Each row gives what the three sources hold and the shell expected. In the third row the
  // database's blank is skipped and the tool's line has no "UserShell: " prefix, yet its path
  // keeps its inner spaces. In the sixth all three are blank, which leaves "/bin/bash".
  const struct {
    std::string databaseShell;
    std::optional<std::string> toolOutput;
    const char* environment;
    std::string shell;
  } cases[] = {
      {"/bin/zsh", "UserShell: /bin/sh\n", "/bin/dash", "/bin/zsh"},
      {"", "UserShell: /usr/bin/fish\n", "/bin/dash", "/usr/bin/fish"},
      {" ", "\t/opt/shell with space\r\n", "/bin/dash", "/opt/shell with space"},
      {"", "UserShell: \n", "/bin/dash", "/bin/dash"},
      {"", std::nullopt, "/bin/dash", "/bin/dash"},
      {"", " \t", " ", "/bin/bash"},
      {"", std::nullopt, nullptr, "/bin/bash"},
  };
  for (const auto& c : cases) {
    user_->shell = c.databaseShell;
    // The fixture lasts through all rows, so without this a row with no tool would still ask the
    // previous row's.
    tool_.reset();
    if (c.toolOutput) useTool(*c.toolOutput);
    ScopedEnvironmentVariable shell("SHELL", c.environment);
    EXPECT_EQ(information().defaultShell(), c.shell) << c.databaseShell << " / " << c.toolOutput.value_or("no tool");
  }
}

TEST_F(VXSystemInformationTests, TheToolIsAskedForTheUsersRecordAndAFailingOneFallsThrough) {
  // The database must have no shell, or the tool would never be asked.
  user_->shell.clear();
  user_->shortName = "bob";  // the fake tool answers only for alice's record
  useTool("UserShell: /bin/ksh\n");
  ScopedEnvironmentVariable shell("SHELL", nullptr);
  // The request names "/Users/bob", so the script prints nothing; with SHELL unset too, the fixed
  // default remains.
  EXPECT_EQ(information().defaultShell(), "/bin/bash");
  // This path has no file, so the process cannot start at all.
  tool_ = (folder_ / "missing-tool").string();
  EXPECT_EQ(information().defaultShell(), "/bin/bash");
}

// The shared object reads the real machine, so most results are compared with the native methods
// and not with fixed texts.
TEST_F(VXSystemInformationTests, SelectorsAnswerAsTheNativeForms) {
  const objc::Value cls = objc::getClass("VXSystemInformation");
  const objc::Value shared = objc::send(cls, "default");
  EXPECT_EQ(shared.object()->get(), VXSystemInformation::defaultInformation().get());
  const auto& native = *VXSystemInformation::defaultInformation();
  EXPECT_EQ(objc::send<std::string>(shared, "osVersion"), native.osVersion());
  EXPECT_EQ(objc::send<std::string>(shared, "cpuBrand"), native.cpuBrand());
  EXPECT_EQ(objc::send<std::int64_t>(shared, "screenCount"), 1);
  EXPECT_EQ(objc::send<std::string>(shared, "userName"), native.userName());
  EXPECT_EQ(objc::send<std::string>(shared, "computerName"), native.computerName());
  // The title and its line feed are exactly 20 characters; "new" gives an object with the
  // machine's sources.
  EXPECT_EQ(objc::send<std::string>(objc::send(cls, "new"), "description").substr(0, 20), "System Information:\n");
}

}  // namespace
