/*
 * Exercises signing and checking on real bundles in a temporary folder, with certificates made for
 * each test. The fixture builds a small bundle with files, a link and an empty folder, and names
 * the trusted anchors through the shared user default, so the checks run through StaticCode the
 * way a caller would make them. The tests sign, change one thing and look at the status; a second
 * signing helper produces signatures that signBundle would refuse to make. The manifest's format
 * is tested apart from the file system.
 */
#include "Platform/Security/CodeSigning.h"

#include <gtest/gtest.h>
#include <openssl/cms.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/CodeSignatureManifest.h"
#include "Platform/Security/StaticCode.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"

namespace ns {
namespace {

namespace fs = std::filesystem;
using Status = codesigning::Verification::Status;

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the bytes are on file
  // before the next step reads them. Existing content is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A detached signature of the bytes by the identity, made here so that identities the signer
// refuses (expired, without code-signing usage) can still be put to the check.
std::string signatureOf(const std::string& bytes, const std::string& identity) {
  BIO* in = BIO_new_mem_buf(identity.data(), static_cast<int>(identity.size()));
  X509* leaf = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
  BIO_free(in);
  in = BIO_new_mem_buf(identity.data(), static_cast<int>(identity.size()));
  // Read through a fresh BIO from the start of the text, so the key is found wherever it stands
  // relative to the certificates.
  EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
  BIO_free(in);
  BIO* content = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
  // Without CMS_PARTIAL the signature is finished in this one call, and none of signBundle's
  // checks on the leaf apply.
  CMS_ContentInfo* cms = CMS_sign(leaf, key, nullptr, content, CMS_BINARY | CMS_DETACHED);
  BIO* out = BIO_new(BIO_s_mem());
  i2d_CMS_bio(out, cms);
  char* der = nullptr;
  const long length = BIO_get_mem_data(out, &der);
  std::string signature(der, static_cast<std::size_t>(length));
  BIO_free(out);
  BIO_free(content);
  CMS_ContentInfo_free(cms);
  EVP_PKEY_free(key);
  X509_free(leaf);
  return signature;
}

class CodeSigningTests : public ::testing::Test {
 protected:
  // Covers the three kinds of entry: two regular files, folders of which one is empty, and a link
  // whose target stays inside the bundle. The bundle starts unsigned, with the test's own CA as
  // the anchor.
  void SetUp() override {
    bundle_ = folder_ / "X.plugin";
    write(bundle_ / "Contents" / "Info.plist", "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                                               "<string>com.example.x</string></dict></plist>");
    write(bundle_ / "Contents" / "MacOS" / "X", "code");
    fs::create_directories(bundle_ / "Contents" / "Resources" / "Empty");
    fs::create_symlink("../Info.plist", bundle_ / "Contents" / "MacOS" / "Info");
    trust(signing_.ca);
  }
  // The standard defaults outlive the fixture, so a setting left behind would reach the next test.
  void TearDown() override { UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath"); }
  void trust(const std::string& anchors) {
    // Each call writes a new file, anchors-1.pem, then anchors-2.pem, so the setting itself
    // changes and not just the contents of the file it names.
    const auto path = folder_ / ("anchors-" + std::to_string(++anchorFiles_) + ".pem");
    write(path, anchors);
    ASSERT_TRUE(UserDefaults::standardUserDefaults()->setObject(objc::Value(path.string()), "CodeSignatureTrustAnchorsPath"));
  }
  std::int32_t status(const fs::path& item) const {
    const auto code = StaticCode::withPath(item);
    // Gives 1 when there is no StaticCode for the path. The object is made anew for each call, so
    // no earlier object's result is reused.
    return code ? code->checkValidity(0) : 1;
  }

  TemporaryFolder folder_;
  fs::path bundle_;
  int anchorFiles_ = 0;
  TestCertificates::CodeSigning signing_ = TestCertificates::makeCodeSigning({});
};

// Follows one bundle from unsigned to signed, reads back what the signature says about it, then
// signs it a second time with and without force.
TEST_F(CodeSigningTests, ASignedBundleIsValidWithItsIdentifierAndTeam) {
  EXPECT_EQ(status(bundle_), StaticCode::statusUnsigned);
  ASSERT_TRUE(codesigning::signBundle(bundle_, signing_.identity, false));
  const auto code = StaticCode::withPath(bundle_);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(code->checkValidity(0), StaticCode::statusSuccess);
  const auto information = code->signingInformation(2);
  ASSERT_TRUE(information.has_value());
  const auto text = [&](const char* key) {
    const auto found = information->find(key);
    return found != information->end() && found->second.string() ? *found->second.string() : std::string("(none)");
  };
  // The three are the identifier from Info.plist, the team from the leaf's organizational unit and
  // the source.
  EXPECT_EQ(information->size(), 3u);  // no timestamp
  EXPECT_EQ(text(StaticCode::infoIdentifierKey), "com.example.x");
  EXPECT_EQ(text(StaticCode::infoTeamIdentifierKey), "TEAM123");
  EXPECT_EQ(text(StaticCode::infoSourceKey), "embedded");
  // Signing again needs force and replaces the signature.
  const auto again = codesigning::signBundle(bundle_, signing_.identity, false);
  ASSERT_FALSE(again.has_value());
  EXPECT_NE(again.error()->localizedDescription().find("already signed"), std::string::npos);
  ASSERT_TRUE(codesigning::signBundle(bundle_, signing_.identity, true));
  EXPECT_EQ(status(bundle_), StaticCode::statusSuccess);
}

TEST_F(CodeSigningTests, AnyChangeAfterSigningOrAnUntrustedSignerIsNotValid) {
  // Each change is made to a freshly signed copy and must by itself turn a valid bundle into an
  // invalid one. The changed byte keeps the file's length, so only the digest can tell; the
  // removed folder was empty, so only its own entry can.
  const struct {
    const char* what;
    std::function<void(const fs::path&)> change;
  } cases[] = {
      {"a changed byte", [](const fs::path& b) { write(b / "Contents" / "MacOS" / "X", "cods"); }},
      {"an added file", [](const fs::path& b) { write(b / "Contents" / "Resources" / "new", ""); }},
      {"an added folder", [](const fs::path& b) { fs::create_directories(b / "Contents" / "New"); }},
      {"a removed file", [](const fs::path& b) { fs::remove(b / "Contents" / "MacOS" / "X"); }},
      {"a removed folder", [](const fs::path& b) { fs::remove(b / "Contents" / "Resources" / "Empty"); }},
      {"a file turned into a link", [](const fs::path& b) {
         // The file has to go first, since a link cannot be created over an existing path. The
         // link stays inside the bundle, so sealing succeeds and the difference lies in the
         // entry's kind and value.
         fs::remove(b / "Contents" / "MacOS" / "X");
         fs::create_symlink("../Info.plist", b / "Contents" / "MacOS" / "X");
       }},
      {"a changed link", [](const fs::path& b) {
         // The new target also stays inside the bundle, so it is the recorded target that no
         // longer matches.
         fs::remove(b / "Contents" / "MacOS" / "Info");
         fs::create_symlink("X", b / "Contents" / "MacOS" / "Info");
       }},
      {"an item beside Contents", [](const fs::path& b) { write(b / "README", "r"); }},
      {"a replaced manifest", [](const fs::path& b) {
         // The signature file is left alone, so it no longer fits the manifest's bytes and the
         // check stops before the manifest is parsed.
         write(b / "Contents" / "_CodeSignature" / "CodeManifest", "<plist version=\"1.0\"><dict/></plist>");
       }},
      {"a missing signature", [](const fs::path& b) { fs::remove(b / "Contents" / "_CodeSignature" / "CodeSignature"); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_ / "copy");
    // copy_symlinks keeps the link a link; without it the copy would hold a second regular file
    // and the link case would test something else.
    fs::copy(bundle_, folder_ / "copy", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    ASSERT_TRUE(codesigning::signBundle(folder_ / "copy", signing_.identity, true)) << c.what;
    // Shows that the copy was valid before the change, so the failure below can only come from the
    // change.
    ASSERT_EQ(status(folder_ / "copy"), StaticCode::statusSuccess) << c.what;
    c.change(folder_ / "copy");
    const auto code = StaticCode::withPath(folder_ / "copy");
    EXPECT_EQ(code->checkValidity(0), StaticCode::statusSignatureFailed) << c.what;
    // An invalid bundle gives out no identifier or team, even though its manifest may still be
    // readable.
    EXPECT_FALSE(code->signingInformation(2).has_value()) << c.what;
  }

  ASSERT_TRUE(codesigning::signBundle(bundle_, signing_.identity, true));
  // A second call makes another CA, so the signature is intact but does not lead to a trusted
  // anchor.
  const auto other = TestCertificates::makeCodeSigning({});
  trust(other.ca);  // the setting pointed elsewhere between two checks
  EXPECT_EQ(status(bundle_), StaticCode::statusSignatureFailed);
  // Two certificates in one text: every one of them is taken as an anchor, so the signer's CA is
  // found although another stands beside it.
  trust(signing_.ca + other.ca);
  EXPECT_EQ(status(bundle_), StaticCode::statusSuccess);
  trust("");
  EXPECT_EQ(status(bundle_), StaticCode::statusSignatureFailed);
  UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath");
  EXPECT_EQ(status(bundle_), StaticCode::statusSignatureFailed);  // the build ships no anchor
}

// Signing refuses these leaves, so the check has to be shown to refuse them on its own. A good
// signature is made first to get a manifest that matches the bundle, and only the signature file
// is then replaced.
TEST_F(CodeSigningTests, SignaturesOfLeavesTheSignerRefusesAreNotValidEither) {
  ASSERT_TRUE(codesigning::signBundle(bundle_, signing_.identity, false));
  const auto manifest = TemporaryFolder::contents(bundle_ / "Contents" / "_CodeSignature" / "CodeManifest");
  for (const auto& leaf : {TestCertificates::CodeSigningLeaf{.expired = true},
                           TestCertificates::CodeSigningLeaf{.codeSigningUsage = false}}) {
    const auto refused = TestCertificates::makeCodeSigning(leaf);
    // The refusal comes before anything is written, even with force, so the manifest read above is
    // still the one in the bundle.
    EXPECT_FALSE(codesigning::signBundle(bundle_, refused.identity, true));
    // The leaf's own CA is trusted here, so a missing anchor cannot be the reason for the failure
    // below.
    trust(refused.ca);
    write(bundle_ / "Contents" / "_CodeSignature" / "CodeSignature", signatureOf(manifest, refused.identity));
    // The flag printed on failure tells the two leaves apart: 1 for the expired one, 0 for the one
    // without code-signing usage.
    EXPECT_EQ(status(bundle_), StaticCode::statusSignatureFailed) << leaf.expired;
  }
}

// Separates items with no place for a signature, which count as unsigned, from bundles with an
// item that cannot be sealed, where signing fails and the message names the item.
TEST_F(CodeSigningTests, WhatCannotCarryASignatureIsUnsignedAndWhatCannotBeSealedIsNamed) {
  write(folder_ / "plain", "file");
  fs::create_directories(folder_ / "bare");
  EXPECT_EQ(status(folder_ / "plain"), StaticCode::statusUnsigned);
  EXPECT_EQ(status(folder_ / "bare"), StaticCode::statusUnsigned);
  // There is no Contents folder here, so signing stops before it seals.
  EXPECT_FALSE(codesigning::signBundle(folder_ / "bare", signing_.identity, false));
  EXPECT_FALSE(codesigning::signBundle(bundle_, "", false));

  ASSERT_EQ(::mkfifo((bundle_ / "Contents" / "fifo").c_str(), 0600), 0);
  const auto special = codesigning::signBundle(bundle_, signing_.identity, false);
  ASSERT_FALSE(special.has_value());
  EXPECT_NE(special.error()->localizedDescription().find("fifo"), std::string::npos);
  // Removed so that the next signing can fail only because of the link.
  fs::remove(bundle_ / "Contents" / "fifo");
  // The link lies two folders deep, in Contents/MacOS, so the third ".." climbs out of the bundle.
  // The target need not exist, because only its text is examined.
  fs::create_symlink("../../../elsewhere", bundle_ / "Contents" / "MacOS" / "out");
  const auto leaving = codesigning::signBundle(bundle_, signing_.identity, false);
  ASSERT_FALSE(leaving.has_value());
  EXPECT_NE(leaving.error()->localizedDescription().find("out"), std::string::npos);
  // Sealing comes before writing, so the refused signings leave no signature folder behind.
  EXPECT_FALSE(fs::exists(bundle_ / "Contents" / "_CodeSignature"));
}

TEST(CodeSignatureManifestTests, TheManifestRoundTripsAndMalformedOnesAreRefused) {
  // The entries are already in path order, as read() demands. "ab" can stand in as a digest
  // because read() asks only that the value be a string.
  const CodeSignatureManifest manifest{"com.example.x",
                                       {{"Info.plist", CodeSignatureManifest::Kind::file, "ab"},
                                        {"MacOS", CodeSignatureManifest::Kind::folder, ""},
                                        {"MacOS/l", CodeSignatureManifest::Kind::link, "../Info.plist"}}};
  const auto bytes = manifest.write();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(CodeSignatureManifest::read(*bytes), manifest);
  // One fault to a list: a path that climbs, an absolute one, one with a "." part, a path given
  // twice, entries out of order and an empty path.
  for (const auto& entries : std::vector<std::vector<CodeSignatureManifest::Entry>>{
           {{"../x", CodeSignatureManifest::Kind::file, ""}},
           {{"/abs", CodeSignatureManifest::Kind::file, ""}},
           {{"a/./b", CodeSignatureManifest::Kind::file, ""}},
           {{"a", CodeSignatureManifest::Kind::file, ""}, {"a", CodeSignatureManifest::Kind::folder, ""}},
           {{"b", CodeSignatureManifest::Kind::file, ""}, {"a", CodeSignatureManifest::Kind::file, ""}},
           {{"", CodeSignatureManifest::Kind::file, ""}},
       }) {
    // write() does not check the entries, which is what lets these lists be built; the refusal is
    // left to read().
    const auto bad = CodeSignatureManifest{"id", entries}.write();
    ASSERT_TRUE(bad.has_value());
    EXPECT_FALSE(CodeSignatureManifest::read(*bad).has_value()) << entries.front().path;
  }
  EXPECT_FALSE(CodeSignatureManifest::read("not a property list").has_value());
}

}  // namespace
}  // namespace ns
