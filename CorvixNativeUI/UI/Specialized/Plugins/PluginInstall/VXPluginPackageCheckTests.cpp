/*
 * Builds plug-in packages in a temporary folder, signs them with generated certificates and
 * expects one to pass and ten to be refused, each for its own reason. SetUp() makes the
 * application bundle that the signatures are compared with and names the trusted CAs in the user
 * defaults. The check's working folders are sent to a second temporary folder, where the test
 * counts what is left behind.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/VXPluginPackageCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleUtils.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/CodeSigning.h"
#include "testsupport/HandMadeZIP.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"

namespace {

namespace fs = std::filesystem;

// Packages of bundles signed in our own scheme under test CAs, the first CA trusted.
class VXPluginPackageCheckTests : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto anchors = folder_ / "anchors.pem";
    // Both CAs go into the file, so the "Foreign" package is refused for its team and not for an
    // unknown issuer. The stream is a temporary, so the file is complete before its path is
    // stored.
    std::ofstream(anchors) << team_.ca << otherTeam_.ca;
    ASSERT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(objc::Value(anchors.string()),
                                                                    "CodeSignatureTrustAnchorsPath"));
    app_ = ns::Bundle::atPath(bundle(folder_ / "Corvix.app", &team_));
  }
  // The defaults are shared by the process, so the setting would leak into later tests.
  void TearDown() override { ns::UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath"); }

  // Signing comes last, when all files are in place. Without a signer the bundle stays unsigned.
  static fs::path bundle(const fs::path& path, const TestCertificates::CodeSigning* signer) {
    fs::create_directories(path / "Contents" / "MacOS");
    std::ofstream(path / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict/></plist>";
    std::ofstream(path / "Contents" / "MacOS" / "code") << path.filename().string();
    if (signer) {
      EXPECT_TRUE(ns::codesigning::signBundle(path, signer->identity, false));
    }
    return path;
  }
  // A ZIP package of one plug-in, changed after signing when asked.
  std::string package(const std::string& name, const TestCertificates::CodeSigning* signer, bool altered = false) const {
    // A source folder of its own for each package, so the ZIP has just the one plug-in at its top
    // level.
    const auto source = folder_ / ("source-" + name);
    const auto plugin = bundle(source / (name + ".plugin"), signer);
    // Appended after signing, so the code no longer matches what was signed.
    if (altered) std::ofstream(plugin / "Contents" / "MacOS" / "code", std::ios::app) << "changed";
    const auto path = (folder_ / (name + ".pkz")).string();
    EXPECT_TRUE(VXPluginBundleUtils::shared()->createZIPBundleAtPath(path, source.string()));
    return path;
  }
  // The prefix has to match the folder name pattern used by the check, or the count would be zero
  // whatever was left behind.
  std::size_t leftInTemporaryFolder() const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(temporary_.path()))
      if (entry.path().filename().string().starts_with("corvix-plugin-check-")) ++count;
    return count;
  }

  TemporaryFolder folder_;
  // The check's own temporary folders, counted here apart from other processes' ones.
  TemporaryFolder temporary_;
  // Declared after temporary_, whose path it reads. Destruction runs the other way round, so the
  // variable is restored before the folder goes.
  ScopedEnvironmentVariable temporaryVariable_{"TMPDIR", temporary_.path().c_str()};
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  TestCertificates::CodeSigning team_ = TestCertificates::makeCodeSigning({.team = "TEAM123"});
  TestCertificates::CodeSigning otherTeam_ = TestCertificates::makeCodeSigning({.team = "OTHER99"});
  objc::Ref<ns::Bundle> app_;
};

TEST_F(VXPluginPackageCheckTests, OnlyAPackageOfOnePluginSignedByTheAppsTeamPasses) {
  const std::size_t before = leftInTemporaryFolder();
  EXPECT_TRUE(VXPluginPackageCheck::check(package("Good", &team_), logger_, app_));

  // Written by hand because package() can only make archives of one plug-in. Neither archive is
  // signed, but both are refused earlier, for what they contain.
  HandMadeZIP two;
  two.file("A.plugin/Contents/Info.plist", "<plist/>");
  two.file("B.plugin/Contents/Info.plist", "<plist/>");
  two.write(folder_ / "Two.pkz");
  HandMadeZIP loose;
  loose.file("readme.txt", "no bundle");
  loose.write(folder_ / "Loose.pkz");
  // The same bytes under two names: "text.pkz" gets as far as unpacking, while "download" is
  // already refused for its kind.
  std::ofstream(folder_ / "text.pkz") << "not a package at all";
  std::ofstream(folder_ / "download") << "not a package at all";
  std::ofstream(folder_ / "image.pkd") << "koly";

  const struct {
    std::string path;
    const char* why;
  } refusedCases[] = {
      {package("Unsigned", nullptr), "not signed by the application's team"},
      {package("Foreign", &otherTeam_), "not signed by the application's team"},
      {package("Altered", &team_, true), "not signed by the application's team"},
      {(folder_ / "Two.pkz").string(), "exactly one plug-in bundle"},
      {(folder_ / "Loose.pkz").string(), "exactly one plug-in bundle"},
      {(folder_ / "text.pkz").string(), "could not be unpacked"},
      {(folder_ / "image.pkd").string(), "could not be unpacked"},
      {(folder_ / "download").string(), "not a plug-in package"},
      {folder_.path().string(), "not a plug-in package"},
      {(folder_ / "missing.pkz").string(), "not a plug-in package"},
  };
  for (const auto& c : refusedCases) {
    const auto result = VXPluginPackageCheck::check(c.path, logger_, app_);
    ASSERT_FALSE(result) << c.path;
    EXPECT_NE(result.error()->localizedDescription().find(c.why), std::string::npos)
        << result.error()->localizedDescription();
  }
  // One accepted and ten refused packages later the count is unchanged, so no way out of the check
  // leaves a folder behind.
  EXPECT_EQ(leftInTemporaryFolder(), before);
}

}  // namespace
