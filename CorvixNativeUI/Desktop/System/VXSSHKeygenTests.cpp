/*
 * Runs lookups, removals and updates with the system's ssh-keygen on a known-hosts file in a
 * temporary folder, and compares both the results and the file's text afterwards. Failure paths
 * use a small script or a path with no program in place of the tool. Tests that use a path with a
 * tilde point HOME at the temporary folder first. The last tests reach the same operations by
 * selector and check that plain init aborts.
 */
#include "CorvixNativeUI/Desktop/System/VXSSHKeygen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Two different keys, so a test can tell which of two entries a lookup gave or an update left
// behind.
const std::string keyA = "AAAAC3NzaC1lZDI1NTE5AAAAIOG1Wve45HmmHGOoGIjh/GH88A5720bPdAEcpNs6547s";
const std::string keyB = "AAAAC3NzaC1lZDI1NTE5AAAAINNexqjzonEW8UWo4EKjRgxwIUz6U84U+cTfg4HI6IF4";
// "hashed.example" with keyA, as ssh-keygen -H writes it.
const std::string hashedEntry =
    "|1|kerGNGkwRJE5sbErG4xQlnKfKXQ=|8G9jy6iB9iZvceGhn5xGJbDlBns= ssh-ed25519 " + keyA;

// The mask drops the file-type bits and keeps the permissions. A path that can't be read gives 0,
// which matches no mode expected here.
unsigned modeOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the tool runs.
void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Real ssh-keygen on a known-hosts file in a temporary folder.
class VXSSHKeygenTests : public ::testing::Test {
 protected:
  // Takes the path as it is, so a test can aim at a file or folder that doesn't exist yet.
  objc::Ref<VXSSHKeygen> keygenFor(const fs::path& path, objc::Ref<ns::URL> tool = VXSSHKeygen::sshKeygenPath()) {
    return VXSSHKeygen::make(VXFileManager::make(), path.string(), std::move(tool));
  }
  std::string contents() const { return TemporaryFolder::contents(file); }
  // A stand-in tool for the failure paths: a script in the folder.
  objc::Ref<ns::URL> scriptTool(const std::string& body) const {
    const fs::path script = folder / "tool.sh";
    write(script, "#!/bin/sh\n" + body + "\n");
    // The stream creates a file that can't be executed, so the owner's rights are added before it
    // can serve as a tool.
    fs::permissions(script, fs::perms::owner_all);
    return ns::URL::fileURLWithPath(script);
  }

  // The order matters: the file's path is built from the folder, and the keygen from the file.
  TemporaryFolder folder;
  const fs::path file = folder / "known_hosts";
  objc::Ref<VXSSHKeygen> keygen = keygenFor(file);
};

TEST_F(VXSSHKeygenTests, PortsOtherThanTheDefaultPutTheHostInBrackets) {
  // Port 2222 is written in brackets; 22, zero and a negative port all leave the host bare.
  const struct {
    std::int64_t port;
    std::string text;
  } cases[] = {{2222, "[h.example]:2222"}, {22, "h.example"}, {0, "h.example"}, {-7, "h.example"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(VXSSHKeygen::hostForSSHKeygen("h.example", c.port), c.text);
    // Starts each case without a file, so the text compared below is the new entry alone.
    fs::remove(file);
    ASSERT_TRUE(keygen->updateHostKey("h.example", c.port, "ssh-ed25519", keyA, true));
    EXPECT_EQ(contents(), c.text + " ssh-ed25519 " + keyA + "\n");
    // The lookup must build the same host form as the update did, or it would miss the entry.
    const auto found = keygen->fingerprint("h.example", c.port);
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)->host(), c.text);
  }
  EXPECT_EQ(VXSSHKeygen::defaultPort(), 22);
}

TEST_F(VXSSHKeygenTests, LookupsGiveTheFieldsOfTheEntryThatWasPrinted) {
  // Holds one entry of each kind: plain with a trailing comment, marked, hashed, and one host
  // listed twice with different keys. The comment must not turn up in any field.
  write(file, "plain.example ssh-ed25519 " + keyA + " a comment\n" +
                  "@cert-authority marked.example ssh-ed25519 " + keyA + "\n" + hashedEntry + "\n" +
                  "@revoked twice.example ssh-ed25519 " + keyA + "\n" + "twice.example ssh-ed25519 " + keyB + "\n");
  using O = std::optional<std::string>;
  // For the hashed entry the expected host is the hash, the text up to the first space, and not
  // the name that was asked for.
  const struct {
    std::string host;
    O options, foundHost, format, fingerprint;
    bool hashed;
  } cases[] = {
      {"plain.example", std::nullopt, "plain.example", "ssh-ed25519", keyA, false},
      {"marked.example", "@cert-authority", "marked.example", "ssh-ed25519", keyA, false},
      {"hashed.example", std::nullopt, hashedEntry.substr(0, hashedEntry.find(' ')), "ssh-ed25519", keyA, true},
      // Both entries are printed: the later one's fields win, the marker of the earlier one stays.
      {"twice.example", "@revoked", "twice.example", "ssh-ed25519", keyB, false},
      {"absent.example", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const auto found = keygen->fingerprint(c.host, 22);
    // A host that isn't found is still a successful call; it shows in the empty fields, so this
    // holds for the absent host too.
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)->options(), c.options);
    EXPECT_EQ((*found)->host(), c.foundHost);
    EXPECT_EQ((*found)->format(), c.format);
    EXPECT_EQ((*found)->fingerprint(), c.fingerprint);
    EXPECT_EQ((*found)->isHashed(), c.hashed);
  }
  // A known-hosts file that doesn't exist gives the same empty result as a host that isn't in it.
  const auto missing = keygenFor(folder / "nothing")->fingerprint("plain.example", 22);
  ASSERT_TRUE(missing);
  EXPECT_FALSE((*missing)->host() || (*missing)->format() || (*missing)->fingerprint() || (*missing)->options());
}

TEST_F(VXSSHKeygenTests, RemovalsAreJudgedByWhatTheToolPrinted) {
  write(file, "gone.example ssh-ed25519 " + keyA + "\nkept.example ssh-ed25519 " + keyB + "\n");
  const auto removed = keygen->removeHost("gone.example", 22);
  ASSERT_TRUE(removed);
  EXPECT_TRUE((*removed)->success());
  // Only the start is compared, because the tool's message goes on after these words.
  EXPECT_TRUE((*removed)->details().starts_with("# Host gone.example found")) << (*removed)->details();
  // The entry of the other host has to survive the removal.
  EXPECT_EQ(contents(), "kept.example ssh-ed25519 " + keyB + "\n");

  // Not found: the tool says so on standard error only. Only spaces and tabs are trimmed.
  const auto absent = keygen->removeHost("gone.example", 22);
  ASSERT_TRUE(absent);
  EXPECT_FALSE((*absent)->success());
  // The carriage return and line feed stay in the details, since neither is a space or a tab.
  EXPECT_EQ((*absent)->details(), "Host gone.example not found in " + file.string() + "\r\n");

  // A non-zero exit with output on standard output still counts as a removal.
  const auto noisy = keygenFor(file, scriptTool("echo '  removed it  '; echo oops >&2; exit 3"))->removeHost("x", 22);
  ASSERT_TRUE(noisy);
  EXPECT_TRUE((*noisy)->success());
  // The two leading spaces are trimmed, while the two trailing ones stay because the line feed of
  // echo comes after them. Neither exit code 3 nor the text on standard error changes the verdict.
  EXPECT_EQ((*noisy)->details(), "removed it  \n");

  // A tool that can't be started gives a result without success or details, not an error.
  const auto unstartable = keygenFor(file, ns::URL::fileURLWithPath(folder / "no-such-tool"))->removeHost("x", 22);
  ASSERT_TRUE(unstartable);
  EXPECT_FALSE((*unstartable)->success());
  EXPECT_EQ((*unstartable)->details(), "");
}

TEST_F(VXSSHKeygenTests, AnUpdateCreatesAMissingFileAndFoldersForTheOwnerAlone) {
  // Neither a nor b exists, so the update has to make both folders as well as the file.
  const fs::path nested = folder / "a" / "b" / "known_hosts";
  ASSERT_TRUE(keygenFor(nested)->updateHostKey("new.example", 22, "ssh-ed25519", keyA, true));
  EXPECT_EQ(TemporaryFolder::contents(nested), "new.example ssh-ed25519 " + keyA + "\n");
  // Each level is checked, since rights set on the innermost folder alone would leave a open to
  // others.
  EXPECT_EQ(modeOf(folder / "a"), 0700u);
  EXPECT_EQ(modeOf(folder / "a" / "b"), 0700u);
  EXPECT_EQ(modeOf(nested), 0600u);
}

TEST_F(VXSSHKeygenTests, WithoutTheCreateFlagAMissingFileIsAnErrorQuotingThePathAsPassed) {
  // Makes "~" stand for the temporary folder, so the real home's file is never touched.
  ScopedEnvironmentVariable home("HOME", folder.path().c_str());
  const auto updated = VXSSHKeygen::make(VXFileManager::make(), "~/.ssh/known_hosts")
                           ->updateHostKey("new.example", 22, "ssh-ed25519", keyA, false);
  ASSERT_FALSE(updated);
  // The message quotes the path with its tilde, not the expanded one.
  EXPECT_EQ(updated.error()->localizedDescription(), "\"~/.ssh/known_hosts\" does not exist.");
  // The refusal comes before any folder is made.
  EXPECT_FALSE(fs::exists(folder / ".ssh"));
}

TEST_F(VXSSHKeygenTests, AnUpdateReplacesTheHostsEntriesAndEndsTheFileWithALineFeed) {
  // In the empty file the missing final line feed is supplied first, so the new entry comes after
  // an empty line. In the last case the old entry goes and the new one is added at the end, not in
  // its place.
  const struct {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"empty file", "", "\nh.example ssh-ed25519 " + keyB + "\n"},
      {"no final line feed", "other.example ssh-ed25519 " + keyA,
       "other.example ssh-ed25519 " + keyA + "\nh.example ssh-ed25519 " + keyB + "\n"},
      {"old key", "h.example ssh-ed25519 " + keyA + "\nother.example ssh-ed25519 " + keyA + "\n",
       "other.example ssh-ed25519 " + keyA + "\nh.example ssh-ed25519 " + keyB + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(file, c.before);
    // Differs from the 0600 that a new file gets, so the check below shows that the rewrite keeps
    // an existing file's mode.
    fs::permissions(file, fs::perms(0640));
    ASSERT_TRUE(keygen->updateHostKey("h.example", 22, "ssh-ed25519", keyB, false));
    EXPECT_EQ(contents(), c.after);
    EXPECT_EQ(modeOf(file), 0640u);
  }
}

TEST_F(VXSSHKeygenTests, AFileWhoseFirstEntryIsHashedIsLeftAlone) {
  // The second text puts a line feed and a space before the hash, which the check at the start of
  // the file skips.
  for (const std::string& before : {hashedEntry + "\n", "\n " + hashedEntry + "\n"}) {
    write(file, before);
    const auto updated = VXSSHKeygen::make(VXFileManager::make(), file.string())
                             ->updateHostKey("hashed.example", 22, "ssh-ed25519", keyB, false);
    ASSERT_FALSE(updated);
    EXPECT_EQ(updated.error()->localizedDescription(),
              "\"" + file.string() + "\" uses hashed hosts. This feature is not supported at the moment.");
    // The refusal comes before the tool runs, so the file is the same to the byte.
    EXPECT_EQ(contents(), before);
  }
}

TEST_F(VXSSHKeygenTests, AnUpdateWritesNothingWhenTheOldKeyCouldNotBeRemoved) {
  const std::string before = "h.example ssh-ed25519 " + keyA + "\n";
  // The script sleeps 30 seconds against a limit of one, so the run ends by time-out. With exec
  // the sleep takes the shell's place, so there is no child process to be left behind.
  const struct {
    const char* name;
    objc::Ref<ns::URL> tool;
  } cases[] = {
      {"tool missing", ns::URL::fileURLWithPath(folder / "no-such-tool")},
      {"time-out", scriptTool("exec sleep 30")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(file, before);
    const auto updated = keygenFor(file, c.tool)->updateHostKey("h.example", 22, "ssh-ed25519", keyB, false);
    ASSERT_FALSE(updated);
    // The old key is still there and the new one is not; a half-done update would show here.
    EXPECT_EQ(contents(), before);
  }
}

TEST_F(VXSSHKeygenTests, InputThatWouldAddLinesOrPatternsIsRefusedAndTheFileStaysAsItWas) {
  const std::string before = "h.example ssh-ed25519 " + keyA + "\n";
  const std::string badHost =
      "Host must not contain white space, control characters or any of , * ? ! [ ], nor begin with @, | or #";
  const std::string badType = "New Key Algorithm must be one word of letters, digits, \"-\", \"@\" and \".\"";
  const std::string badKey = "New Key must be Base64 text";
  // Each case breaks one rule while its other fields are good, so the message shows which check
  // refused it. "AAA" fails on its length, "AA=A" on padding in the wrong place.
  const struct {
    std::string host, type, key, message;
  } cases[] = {
      {"", "ssh-ed25519", keyB, "Host must not be empty"},
      {" \t ", "ssh-ed25519", keyB, "Host must not be empty"},
      {"h.example", " ", keyB, "New Key Algorithm must not be empty"},
      {"h.example", "ssh-ed25519", "  ", "New Key must not be empty"},
      {"a.example\n* ssh-ed25519 " + keyB, "ssh-ed25519", keyB, badHost},
      {"a.example\r", "ssh-ed25519", keyB, badHost},
      {"a.example b.example", "ssh-ed25519", keyB, badHost},
      {"a\tb", "ssh-ed25519", keyB, badHost},
      {std::string("a\x01", 2), "ssh-ed25519", keyB, badHost},
      {"a.example,b.example", "ssh-ed25519", keyB, badHost},
      {"*.example", "ssh-ed25519", keyB, badHost},
      {"h?.example", "ssh-ed25519", keyB, badHost},
      {"!h.example", "ssh-ed25519", keyB, badHost},
      {"[h.example]:22", "ssh-ed25519", keyB, badHost},
      {"@cert-authority", "ssh-ed25519", keyB, badHost},
      {"|1|abc", "ssh-ed25519", keyB, badHost},
      {"#h.example", "ssh-ed25519", keyB, badHost},
      {"h.example", "ssh-ed25519\n@cert-authority", keyB, badType},
      {"h.example", "ssh ed25519", keyB, badType},
      {"h.example", "ssh-ed25519", keyB + "\n* ssh-ed25519 " + keyB, badKey},
      {"h.example", "ssh-ed25519", keyB + " comment", badKey},
      {"h.example", "ssh-ed25519", "AAA", badKey},
      {"h.example", "ssh-ed25519", "AA=A", badKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + "|" + c.type + "|" + c.key);
    write(file, before);
    // The create flag is on, so a refusal can't come from a missing file.
    const auto updated = keygen->updateHostKey(c.host, 2222, c.type, c.key, true);
    ASSERT_FALSE(updated);
    EXPECT_EQ(updated.error()->localizedDescription(), c.message);
    EXPECT_EQ(contents(), before);
    // Lookups and removals share the host check, so a bad host must give them the same message.
    // Key types and keys are passed to updates only.
    if (c.message == badHost || c.message == "Host must not be empty") {
      EXPECT_EQ(keygen->fingerprint(c.host, 22).error()->localizedDescription(), c.message);
      EXPECT_EQ(keygen->removeHost(c.host, 22).error()->localizedDescription(), c.message);
      EXPECT_EQ(contents(), before);
    }
  }
  // ssh-keygen keeps the previous file under this name when it removes an entry, so its absence
  // shows that no removal took place. This stands before the accepted update below, which does run
  // the tool.
  EXPECT_FALSE(fs::exists(folder / "known_hosts.old"));
  // Keys with padding and types with "@" and "." are taken.
  EXPECT_TRUE(keygen->updateHostKey("ok.example", 22, "sk-ssh-ed25519@openssh.com", "AAAAAA==", false));
}

TEST_F(VXSSHKeygenTests, TheToolIsReachedBySelector) {
  // Needed before the default path is expanded, because that path starts with a tilde.
  ScopedEnvironmentVariable home("HOME", folder.path().c_str());
  const auto* cls = objc::getClass("VXSSHKeygen");
  const objc::Value fileManager(VXFileManager::make());
  // The initializer without a path takes the default one, kept with its tilde until it is
  // expanded.
  const objc::Value byDefault = objc::send(cls, "initWithFileManager:", fileManager);
  EXPECT_EQ(objc::send<std::string>(byDefault, "knownHostsPath"), "~/.ssh/known_hosts");
  EXPECT_EQ(objc::send<std::string>(byDefault, "expandedKnownHostsPath"), (folder / ".ssh/known_hosts").string());
  EXPECT_EQ(objc::send<std::int64_t>(cls, "defaultPort"), 22);

  const objc::Value tool = objc::send(cls, "initWithFileManager:knownHostsPath:", fileManager, file.string());
  // One variable serves all the calls below; the last of them is expected to fill it.
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(tool,
                                        "updateHostKeyForHost:port:newKeyAlgorithm:newBase64Key:"
                                        "createIfKnownHostsFileDoesNotExist:error:",
                                        error, "h.example", 2222, "ssh-ed25519", keyA, true));
  // Finds the entry that the update by selector has just written, under the same bracketed host
  // and port.
  const objc::Value found = objc::sendWithError(tool, "fingerprintForHost:port:error:", error, "h.example", 2222);
  EXPECT_EQ(objc::send<std::string>(found, "fingerprint"), keyA);
  EXPECT_FALSE(objc::send<bool>(found, "isHashed"));
  // A nil host counts as an empty one.
  EXPECT_TRUE(objc::sendWithError(tool, "removeHost:port:error:", error, objc::Value(), 22).isNil());
  // Checked before the error is read, since a call without an error would leave nothing to read.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "Host must not be empty");
}

TEST(VXSSHKeygenDeathTests, ThePlainInitializersAreNotAvailable) {
  // All three classes register init as unavailable, and the message names the class it was sent
  // to.
  for (const char* name : {"VXSSHKeygen", "VXSSHKeygenGetFingerprintResult", "VXSSHKeygenRemoveHostResult"}) {
    SCOPED_TRACE(name);
    EXPECT_DEATH(objc::send(objc::getClass(name), "init"), std::string(name) + ": init\\(\\) has not been implemented");
  }
}

}  // namespace
