/*
 * Runs the defaults against real files in a temporary folder, one folder and domain per test. The
 * tests cover values read back through the getters and from the file, sharing between instances
 * and processes, and what happens when the file is damaged, unreadable or cannot be written.
 * Domains are shared inside a process, so tests that need a fresh reader or writer run part of
 * their work in a child process. Checks in such a child reach the parent through the exit status
 * and the text on stderr.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>

#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

class UserDefaultsTests : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs going on at the same time apart, and the test name keeps the
    // tests apart. A leftover folder from an earlier process with the same id is removed next.
    folder_ = std::filesystem::temp_directory_path() / fmt::format("UserDefaultsTests-{}-{}", getpid(), info->name());
    std::filesystem::remove_all(folder_);
    domain_ = std::string("com.example.") + info->name();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Calls make each time: while an earlier instance lives the new one shares its values, otherwise
  // the file is read again.
  objc::Ref<UserDefaults> defaults() const { return UserDefaults::make(domain_, folder_); }
  std::filesystem::path file() const { return folder_ / (domain_ + ".plist"); }

  std::filesystem::path folder_;
  std::string domain_;
};

TEST_F(UserDefaultsTests, TypedValuesReadBackAndReachTheFile) {
  const auto d = defaults();
  const Date date(700000000.123456);
  ASSERT_TRUE(d->setObject("text", "s"));
  ASSERT_TRUE(d->setObject(-42, "i"));
  ASSERT_TRUE(d->setObject(date, "date"));
  ASSERT_TRUE(d->setObject(Data::fromString("xyz"), "data"));
  ASSERT_TRUE(d->setObject(objc::Array{"a", 1}, "array"));
  ASSERT_TRUE(d->setObject(objc::Dictionary{{"k", true}}, "dict"));
  d->setDouble(2.5, "double");
  d->setBool(true, "bool");

  EXPECT_EQ(d->stringForKey("s"), "text");
  EXPECT_EQ(d->integerForKey("i"), -42);
  EXPECT_EQ(d->stringForKey("i"), "-42");  // a number reads as its text
  EXPECT_EQ(d->stringForKey("date"), std::nullopt);
  EXPECT_EQ(d->dataForKey("data"), Data::fromString("xyz"));
  EXPECT_EQ(d->arrayForKey("array")->size(), 2u);
  EXPECT_TRUE(d->dictionaryForKey("dict")->at("k").boolValue());
  EXPECT_DOUBLE_EQ(d->doubleForKey("double"), 2.5);
  EXPECT_TRUE(d->boolForKey("bool"));
  EXPECT_TRUE(d->objectForKey("missing").isNil());

  // Reads the file itself, since the getters above would be satisfied by the values in memory
  // alone.
  const auto stored = readPropertyListFile(file());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dictionary()->at("i").int64Value(), -42);
  EXPECT_NEAR(stored->dictionary()->at("date").date()->timeIntervalSinceReferenceDate(), 700000000.123456, 1e-6);
  // The lock file stays after a save by design, so it is allowed beside the property list;
  // anything else would be a leftover of the atomic write.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_TRUE(entry.path() == file() || entry.path() == file().string() + ".lock")
        << "a temporary file was left behind: " << entry.path();
}

TEST_F(UserDefaultsTests, InstancesOfOneDomainSeeEachOthersWritesAtOnce) {
  // Both instances are held at the same time, so they share one Domain and the writes below are
  // seen through memory, not by reading the file again.
  const auto first = defaults();
  const auto second = defaults();
  first->setInteger(7, "shared");
  EXPECT_EQ(second->integerForKey("shared"), 7);
  second->removeObjectForKey("shared");
  EXPECT_TRUE(first->objectForKey("shared").isNil());
}

TEST_F(UserDefaultsTests, AValueThatIsNoPropertyListIsRefusedAndNothingChanges) {
  const auto d = defaults();
  d->setObject("kept", "key").value();
  const auto refused = d->setObject(objc::Value(std::make_shared<objc::Object>()), "key");
  ASSERT_FALSE(refused);
  // The UUID is hidden inside an array, so the check has to look into containers and not just at
  // the outer value.
  EXPECT_FALSE(d->setObject(objc::Array{objc::Value(ns::UUID::random())}, "key"));
  EXPECT_EQ(d->stringForKey("key"), "kept");
  // Through the selector there is no Result to inspect, so the refusal arrives as an exception.
  EXPECT_THROW(objc::send(objc::Value(d), "setObject:forKey:", objc::Value(objc::getClass("NSObject")), "key"),
               Exception);
}

TEST_F(UserDefaultsTests, ADamagedFileIsMovedAsideNotOverwritten) {
  std::filesystem::create_directories(folder_);
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // domain is opened.
  std::ofstream(file()) << "this is not a property list";
  const auto d = defaults();
  EXPECT_TRUE(d->objectForKey("anything").isNil());
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    // Only the start of the name can be predicted, as the time, random digits and counter follow
    // it.
    if (entry.path().filename().string().starts_with(domain_ + ".plist.damaged-")) {
      keptAside = true;
      std::ifstream in(entry.path());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "this is not a property list");
    }
  }
  EXPECT_TRUE(keptAside);
}

TEST_F(UserDefaultsTests, ValuesSurviveTheEndOfTheProcess) {
  const Date date(1234.567891);
  // The writes happen in a child, so nothing of them stays in this process's memory and the reads
  // below depend on the file. The value 1 << 40 needs more than 32 bits, which would show a
  // narrowing on the way.
  EXPECT_EXIT(
      {
        const auto d = defaults();
        d->setObject(date, "date").value();
        d->setObject(std::uint64_t{1} << 40, "big").value();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto d = defaults();  // this process never opened the domain: it reads the file the other wrote
  ASSERT_NE(d->objectForKey("date").date(), nullptr);
  EXPECT_NEAR(d->objectForKey("date").date()->timeIntervalSinceReferenceDate(), 1234.567891, 1e-6);
  EXPECT_EQ(d->integerForKey("big"), std::int64_t{1} << 40);
}

TEST_F(UserDefaultsTests, ValuesReadBackExactlyAsStoredOrAreRefused) {
  // Values at the edges of the format: dates about a century either side of the reference date, an
  // unsigned number above the signed range, the smallest signed one, and strings with a zero byte
  // inside. The lengths are given because a plain literal would end at that byte; the second
  // string has 2 + 1 + 4 = 7 bytes in UTF-8.
  const objc::Value stored[] = {Date(3155760000.25),  // in 2101
                                Date(-3155760000.5), std::numeric_limits<std::uint64_t>::max(),
                                std::numeric_limits<std::int64_t>::min(), std::string("a\0b", 3),
                                std::string("\u00e9\0\U0001F600", 7), objc::Array{std::string("\0", 1)}};
  EXPECT_EXIT(
      {
        const auto d = defaults();
        for (std::size_t i = 0; i < std::size(stored); ++i) d->setObject(stored[i], std::to_string(i)).value();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto d = defaults();
  for (std::size_t i = 0; i < std::size(stored); ++i) {
    // Equal encodings: the same kinds, texts, and numbers and dates to the bit.
    EXPECT_EQ(writeBinaryPropertyList(d->objectForKey(std::to_string(i))).value(),
              writeBinaryPropertyList(stored[i]).value())
        << i;
  }
  // An exact comparison works because .25 has an exact binary form.
  EXPECT_EQ(d->objectForKey("0").date()->timeIntervalSinceReferenceDate(), 3155760000.25);
  EXPECT_EQ(d->objectForKey("2").uint64Value(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(*d->objectForKey("4").string(), std::string("a\0b", 3));

  // Three kinds of invalid UTF-8: bytes that cannot occur at all, an overlong zero and an encoded
  // surrogate. They appear as a plain string, an array element and a dictionary key, so each of
  // these places has to be checked.
  for (const objc::Value& refused : {objc::Value(std::string("\xff\xfe")), objc::Value(objc::Array{"\xc0\x80"}),
                                     objc::Value(objc::Dictionary{{"\xed\xa0\x80", 1}})}) {
    const auto result = d->setObject(refused, "bad");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error()->code(), 3851);
  }
  EXPECT_TRUE(d->objectForKey("bad").isNil());
}

// Children of a test process are single-threaded until they make threads, so fork is safe here.
TEST_F(UserDefaultsTests, TwoProcessesWritingOneDomainKeepBothKeys) {
  // Each child saves 40 times into the same file, so the saves interleave and 80 keys must be
  // there at the end. If save wrote just its own values without reading the file again under the
  // lock, one writer would erase keys of the other.
  constexpr int keysPerWriter = 40;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      const auto d = defaults();
      for (int i = 0; i < keysPerWriter; ++i)
        if (!d->setObject(i, fmt::format("writer{}-{}", w, i))) _exit(1);
      // _exit skips the exit handlers and stream flushing the child inherited from the test
      // program.
      _exit(0);
    }
  }
  for (const pid_t writer : writers) {
    int status = 0;
    // Both children must have ended before the file is read, or keys could still be on their way.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto stored = readPropertyListFile(file());
  ASSERT_TRUE(stored);
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < keysPerWriter; ++i)
      EXPECT_EQ(stored->dictionary()->count(fmt::format("writer{}-{}", w, i)), 1u) << w << "-" << i;
}

// Permissions do not hold for root: the checks run in a child that gives up root first.
void dropRoot() {
  if (geteuid() != 0) return;
  constexpr id_t nobody = 65534;
  // The groups are given up before the user id, because after setuid the process no longer has the
  // right to change them. The final geteuid confirms that root is really gone.
  if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 || geteuid() == 0) {
    std::fprintf(stderr, "cannot drop root\n");
    std::exit(2);
  }
}

// Used in child processes, where a failed EXPECT would not count in the parent: the message goes
// to stderr and exit code 1 breaks the expected code 0.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::exit(1);
}

TEST_F(UserDefaultsTests, AFolderThatCannotBeWrittenFailsTheSetterAndKeepsTheValueInMemory) {
  std::filesystem::create_directories(folder_);
  // The folder exists but takes no new files, so in save the lock file cannot be created and the
  // write fails before any property list appears.
  std::filesystem::permissions(folder_, std::filesystem::perms(0555));
  EXPECT_EXIT(
      {
        dropRoot();
        const auto d = defaults();
        const auto result = d->setObject("value", "key");
        check(!result, "the setter reports the failure");
        check(result.error()->code() == 513, "a no-permission error");
        check(d->stringForKey("key") == "value", "the value is kept in memory");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "cannot save");
  EXPECT_FALSE(std::filesystem::exists(file()));
  // Gives the write permission back before TearDown clears the folder.
  std::filesystem::permissions(folder_, std::filesystem::perms(0755));
}

TEST_F(UserDefaultsTests, AFileThatCannotBeReadIsLeftAloneAndTheDomainRunsInMemory) {
  std::filesystem::create_directories(folder_);
  // Everyone may write in the folder, so the child could rename or replace the file even without
  // root. If the file stays untouched, that is the code's choice and not the work of the
  // permissions.
  std::filesystem::permissions(folder_, std::filesystem::perms(0777));
  std::ofstream(file()) << "someone else's settings";
  // Reading now fails with something other than "no such file", which make keeps as the reason not
  // to write.
  std::filesystem::permissions(file(), std::filesystem::perms::none);
  EXPECT_EXIT(
      {
        dropRoot();
        const auto d = defaults();
        check(d->objectForKey("key").isNil(), "starts on defaults");
        check(!d->setObject("value", "key"), "the setter reports that nothing was saved");
        check(d->stringForKey("key") == "value", "the value is kept in memory");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "cannot read");
  // Makes the file readable again for the parent, which then compares the text.
  std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
  std::ifstream in(file());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's settings");
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_FALSE(entry.path().filename().string().contains("damaged")) << entry.path();
}

TEST_F(UserDefaultsTests, DamagedCopiesSetAsideOneAfterAnotherKeepTheirOwnNames) {
  std::filesystem::create_directories(folder_);
  for (int i = 0; i < 3; ++i) {
    std::ofstream(file()) << "damaged " << i;
    // The temporary instance is gone at the end of the statement and its Domain with it, so the
    // next round loads the new file. An instance kept across rounds would leave the second and
    // third file unread.
    EXPECT_TRUE(defaults()->objectForKey("anything").isNil());
  }
  // Three different texts in the set mean that no copy replaced an earlier one.
  std::set<std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (!entry.path().filename().string().contains(".damaged-")) continue;
    std::ifstream in(entry.path());
    contents.insert(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  EXPECT_EQ(contents, (std::set<std::string>{"damaged 0", "damaged 1", "damaged 2"}));
}

TEST_F(UserDefaultsTests, TheGlobalDomainHoldsLanguageAndLocale) {
  const auto d = defaults();
  const auto languages = d->arrayForKey("AppleLanguages");
  // Holds in any environment, as the list falls back to a default language when no variable is
  // set.
  ASSERT_TRUE(languages);
  ASSERT_FALSE(languages->empty());
  EXPECT_NE((*languages)[0].string(), nullptr);
  EXPECT_TRUE(d->stringForKey("AppleLocale"));
  d->setObject("fr_FR", "AppleLocale").value();  // the application's own value comes first
  EXPECT_EQ(d->stringForKey("AppleLocale"), "fr_FR");
}

TEST(UserDefaultsFolderTests, TheConfigurationFolderFollowsXDG) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copies the text, because setenv may invalidate the pointer that getenv returned.
  const std::string restore = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
  EXPECT_EQ(UserDefaults::configurationFolder(), "/tmp/xdg-config");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(UserDefaults::configurationFolder().filename(), ".config");
  // An unset variable is unset again rather than set to empty, so later tests find the environment
  // as it was.
  if (saved)
    setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace ns
