/*
 * Tests the signature rule natively against bundles on disk, then through runtime messages. The
 * fixture writes bundles into a temporary folder, signs them with test certificates and stores the
 * path of a trust anchor file in the user defaults. One test walks a table of plug-in and
 * application pairs, comparing flags and log entries. The other sends selectors by name and puts a
 * fake in place of the signing tool, so that its arguments can be read back.
 */
#include "CorvixNativeUI/Plugin/PluginCodeSignature/VXPluginCodeSignature.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Send.h"
#include "Platform/Security/CodeSigning.h"
#include "testsupport/FakeTools.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"

namespace {

namespace fs = std::filesystem;
using Entry = RecordingLogger::Entry;

// Shared by the two cases in which one side has no team; the details text tells which side it was.
constexpr const char* compareMessage = "Failed to compare team identifier of plugin to team identifier of app.";

// Bundles signed in our own scheme under test CAs, with the first CA as the trusted anchor.
class VXPluginCodeSignatureTests : public ::testing::Test {
 protected:
  // Three CAs go into one PEM file. The CA of untrusted_ is left out, which is what makes that
  // signer's bundles fail. The unnamed stream closes at the end of its statement, so the file is
  // complete before its path is stored.
  void SetUp() override {
    const auto anchors = folder_ / "anchors.pem";
    std::ofstream(anchors) << team_.ca << lowerTeam_.ca << noTeam_.ca;
    ASSERT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(objc::Value(anchors.string()),
                                                                    "CodeSignatureTrustAnchorsPath"));
  }
  // The standard defaults outlive the fixture, so a key left behind would carry this test's anchor
  // path into later tests.
  void TearDown() override { ns::UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath"); }

  // Writes a minimal bundle and returns its path; a null signer leaves it unsigned. Signing comes
  // last, so that the files exist when the bundle is signed.
  fs::path bundle(const std::string& name, const TestCertificates::CodeSigning* signer) const {
    const auto path = folder_ / name;
    fs::create_directories(path / "Contents" / "MacOS");
    std::ofstream(path / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict/></plist>";
    std::ofstream(path / "Contents" / "MacOS" / "code") << name;
    if (signer) {
      // A fatal ASSERT cannot be used here, because gtest allows it only in functions that return
      // void.
      EXPECT_TRUE(ns::codesigning::signBundle(path, signer->identity, false)) << name;
    }
    return path;
  }
  // Uses the three-argument rule, so a test bundle can play the application instead of the running
  // program. It reads logger_ at the time of the call, which lets a test swap the logger between
  // checks.
  objc::Ref<VXPluginCodeSignature> check(const fs::path& plugin, const fs::path& app) const {
    return VXPluginCodeSignature::codeSignatureForPluginAtFileURL(ns::URL::fileURLWithPath(plugin), logger_,
                                                                  ns::Bundle::atPath(app));
  }
  // The order is plug-in, application, same team, all valid; the expected rows in the table follow
  // it.
  static std::vector<bool> flags(const objc::Ref<VXPluginCodeSignature>& s) {
    return {s->pluginHasValidCodeSignature(), s->appHasValidCodeSignature(), s->pluginWasSignedBySameTeamAsApp(),
            s->allValid()};
  }

  TemporaryFolder folder_;
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  TestCertificates::CodeSigning team_ = TestCertificates::makeCodeSigning({.team = "TEAM123"});
  // Differs from team_ in letter case alone and has a trusted CA, so the team comparison is what
  // decides its case.
  TestCertificates::CodeSigning lowerTeam_ = TestCertificates::makeCodeSigning({.team = "team123"});
  TestCertificates::CodeSigning noTeam_ = TestCertificates::makeCodeSigning({.team = ""});
  // Has the same team name as team_ but no listed anchor, which shows that a matching name does
  // not make up for a missing chain of trust.
  TestCertificates::CodeSigning untrusted_ = TestCertificates::makeCodeSigning({.team = "TEAM123"});
};

TEST_F(VXPluginCodeSignatureTests, EachOutcomeOfTheRuleWithItsLogLine) {
  const auto app = bundle("Corvix.app", &team_);
  const auto unsignedApp = bundle("Unsigned.app", nullptr);
  const auto missing = (folder_ / "missing.plugin").string();
  // A row holds the pair, the four flags and the exact log entries; an empty list asserts that
  // nothing was logged. For example, ForMissing.plugin passes its own check, then the application
  // cannot be read, which gives true, false, false, false and one warning.
  const struct {
    fs::path plugin;
    fs::path app;
    std::vector<bool> expected;
    std::vector<Entry> logged;
  } cases[] = {
      {bundle("Good.plugin", &team_), app, {true, true, true, true}, {}},
      {bundle("Unsigned.plugin", nullptr), app, {false, false, false, false}, {}},
      {bundle("Untrusted.plugin", &untrusted_), app, {false, false, false, false}, {}},
      {missing, app, {false, false, false, false},
       {{"Failed to read code signature of plugin bundle at path \"" + missing + "\".", VXLogLevel::warning,
         "Plugin Manager", "Failed to retrieve the code signature."}}},
      {bundle("Other.plugin", &lowerTeam_), app, {true, true, false, false}, {}},  // letter case counts
      {bundle("NoTeam.plugin", &noTeam_), app, {true, true, false, false},
       {{compareMessage, VXLogLevel::warning, "Plugin Manager", "Team identifier of plugin is not set"}}},
      {bundle("ForUnsigned.plugin", &team_), unsignedApp, {true, true, false, false},
       {{compareMessage, VXLogLevel::warning, "Plugin Manager", "Team identifier of app is not set"}}},
      {bundle("ForMissing.plugin", &team_), folder_ / "Missing.app", {true, false, false, false},
       {{"Failed to read code signature of app.", VXLogLevel::warning, "Plugin Manager",
         "Failed to retrieve the code signature."}}},
  };
  for (const auto& c : cases) {
    // A new logger for each row keeps the entries of earlier rows out of the comparison.
    logger_ = RecordingLogger::make();
    EXPECT_EQ(flags(check(c.plugin, c.app)), c.expected) << c.plugin;
    EXPECT_EQ(logger_->entries(), c.logged) << c.plugin;
  }
  // The missing plug-in takes a path that would log a warning, so this call exercises the null
  // logger.
  const auto quiet = VXPluginCodeSignature::codeSignatureForPluginAtFileURL(ns::URL::fileURLWithPath(missing), nullptr,
                                                                            ns::Bundle::atPath(app));
  EXPECT_FALSE(quiet->allValid());
}

TEST_F(VXPluginCodeSignatureTests, TheRuntimeReachesTheRuleTheFlagsAndSigning) {
  const objc::Value cls(&objc::requireClass("VXPluginCodeSignature"));
  const auto result = objc::send(cls, "codeSignatureForPluginAtFileURL:logger:",
                                 ns::URL::fileURLWithPath(folder_ / "missing.plugin"), objc::Value(logger_));
  EXPECT_FALSE(objc::send<bool>(result, "pluginHasValidCodeSignature"));
  EXPECT_EQ(logger_->entries().size(), 1u);
  // The initializer is sent straight to the class object, and the answer is the new instance.
  const auto made = objc::send(cls, "initWithPluginHasValidCodeSignature:appHasValidCodeSignature:pluginWasSignedBySameTeamAsApp:",
                               true, true, true);
  EXPECT_TRUE(objc::send<bool>(made, "allValid"));
  // One false flag is enough to turn allValid off. The same-team flag still comes back true, since
  // the initializer stores the three values without checking that they fit together.
  const auto partial = objc::send(cls, "initWithPluginHasValidCodeSignature:appHasValidCodeSignature:pluginWasSignedBySameTeamAsApp:",
                                  true, false, true);
  EXPECT_FALSE(objc::send<bool>(partial, "allValid"));
  EXPECT_TRUE(objc::send<bool>(partial, "pluginWasSignedBySameTeamAsApp"));

  // The fake records its command line, so this shows how the four fixed options become switches,
  // with the identity after --sign and the path last.
  FakeTools tools;
  tools.add("corvix-codesign");
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(cls, "signPluginAtPath:withSigningIdentity:error:", error,
                                        ns::URL::fileURLWithPath("/opt/X.plugin"), "Developer"));
  EXPECT_EQ(tools.argumentsOfCalls("corvix-codesign"),
            (std::vector<std::vector<std::string>>{{"--deep", "--force", "--strict", "--preserve-metadata=entitlements",
                                                    "--sign", "Developer", "/opt/X.plugin"}}));
  // Plain init is registered as unavailable and ends the process, hence a death test. The
  // parentheses are escaped because the expected text is a regular expression.
  EXPECT_DEATH(objc::send(cls, "init"), "VXPluginCodeSignature: init\\(\\) has not been implemented");
}

}  // namespace
