/*
 * Runs the signing tool in-process on a small plugin bundle in a temporary folder and asks
 * StaticCode whether the result holds. The fixture writes a generated identity to a PEM file and
 * registers the matching authority as trust anchor in the user defaults, which signing and
 * checking then share. One test follows a bundle through signing, tampering and signing again; the
 * other goes through the refusals.
 */
#include "Apps/CodeSign/CodeSignTool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/StaticCode.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"

namespace {

namespace fs = std::filesystem;

class CodeSignToolTests : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bundle() / "Contents" / "MacOS");
    std::ofstream(bundle() / "Contents" / "MacOS" / "code") << "code";
    identity_ = write("identity.pem", signing_.identity);
    // The standard defaults outlive a single test, so TearDown has to remove this key again; the
    // anchor file itself lies in the temporary folder.
    ASSERT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(objc::Value(write("anchors.pem", signing_.ca)),
                                                                    "CodeSignatureTrustAnchorsPath"));
  }
  void TearDown() override { ns::UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath"); }
  fs::path bundle() const { return folder_ / "X.plugin"; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name) << text;
    return (folder_ / name).string();
  }
  // Returns status and error text as a pair, so that a test can compare both at once.
  std::pair<int, std::string> run(const std::vector<std::string>& arguments) const {
    std::ostringstream error;
    const int status = runCodeSignTool(arguments, error);
    return {status, error.str()};
  }
  std::int32_t validity() const { return ns::StaticCode::withPath(bundle())->checkValidity(0); }

  TemporaryFolder folder_;
  TestCertificates::CodeSigning signing_ = TestCertificates::makeCodeSigning({});
  std::string identity_;
};

TEST_F(CodeSignToolTests, ItsBundlesVerifyAndOnlyForceChangesWhatItDoes) {
  EXPECT_EQ(run({"--deep", "--strict", "--preserve-metadata=entitlements", "--sign", identity_, bundle().string()}),
            (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(validity(), ns::StaticCode::statusSuccess);
  // Opening the stream truncates the file, so its content no longer is what was signed and the
  // check must fail until the bundle is signed again.
  std::ofstream(bundle() / "Contents" / "MacOS" / "code") << "changed";
  EXPECT_EQ(validity(), ns::StaticCode::statusSignatureFailed);
  // Needs --force, because the bundle still carries its first signature; the next test shows the
  // refusal without it.
  EXPECT_EQ(run({"--force", "--sign", identity_, bundle().string()}).first, 0);
  EXPECT_EQ(validity(), ns::StaticCode::statusSuccess);
}

TEST_F(CodeSignToolTests, EachRefusalIsOneLineAndStatusOne) {
  // Signing first gives the "already signed" case something to hit and gives the last check a
  // signature that the refused runs must leave intact.
  ASSERT_EQ(run({"--sign", identity_, bundle().string()}).first, 0);
  const auto expired = write("expired.pem", TestCertificates::makeCodeSigning({.expired = true}).identity);
  const auto mail = write("mail.pem", TestCertificates::makeCodeSigning({.codeSigningUsage = false}).identity);
  fs::create_directories(folder_ / "Y.plugin" / "Contents");
  // A named pipe is neither a regular file nor a folder; the signer has to refuse the bundle and
  // name the entry.
  ASSERT_EQ(::mkfifo((folder_ / "Y.plugin" / "Contents" / "pipe").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> arguments;
    std::string mentions;
  } cases[] = {
      {{"--sign", "-", bundle().string()}, "ad-hoc"},
      {{"--sign", identity_, bundle().string()}, "already signed"},
      {{"--force", "--sign", expired, bundle().string()}, "not valid now"},
      {{"--force", "--sign", mail, bundle().string()}, "not for code signing"},
      {{"--sign", identity_, (folder_ / "Y.plugin").string()}, "pipe"},
      {{"--sign", (folder_ / "none.pem").string(), bundle().string()}, "cannot read the identity"},
      {{bundle().string()}, "no identity"},
      {{"--sign"}, "needs an identity"},
      {{"--sign", identity_}, "exactly one bundle"},
      {{"--bogus", "--sign", identity_, bundle().string()}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    const auto [status, error] = run(c.arguments);
    EXPECT_EQ(status, 1) << c.mentions;
    EXPECT_TRUE(error.starts_with("corvix-codesign: ") && error.ends_with("\n")) << error;
    // One newline in total, together with the text ending in one, proves that the message is a
    // single line.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  EXPECT_EQ(validity(), ns::StaticCode::statusSuccess);
}

}  // namespace
