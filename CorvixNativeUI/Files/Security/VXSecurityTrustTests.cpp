/*
 * Checks how certificates are read, trusts evaluated and the trust panel shown, using a leaf, an
 * intermediate and a CA made for the suite. Each test has its own anchors file, named by
 * SSL_CERT_FILE, and rewriting it in the middle of a test changes what the next evaluation finds.
 * SSL_CERT_DIR names an empty folder, so the machine's own certificates play no part. Later tests
 * ask the same things through the runtime, and the last one lets a scripted user press the panel's
 * buttons.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CorvixNativeUI/Files/Security/VXSecurityTrust.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/UserDriver.h"

namespace {

constexpr const char* leafHost = "leaf.corvix.test";

ns::Data dataOf(const std::string& text) { return ns::Data::fromString(text); }

// The system's anchors are the test CA (with the intermediate beside it), in a file of this test.
class VXSecurityTrustTests : public testing::Test {
 protected:
  // One chain serves the whole suite and is freed after its last test. Tests must only read it,
  // since a change would reach the tests that follow.
  static void SetUpTestSuite() { chain = new TestCertificates::Chain(TestCertificates::makeChain(leafHost)); }
  static void TearDownTestSuite() { delete chain; }

  // The intermediate has to be in the file because the trusts are made from the leaf alone;
  // without it there would be no path from the leaf to the CA.
  void SetUp() override { installAnchors(chain->ca + chain->intermediate); }

  void installAnchors(const std::string& pem) {
    // Opening the stream empties the file, so each call replaces the earlier anchors. The
    // temporary stream closes at the end of the statement, so the next evaluation reads the
    // complete text.
    std::ofstream(anchors.path() / "anchors.pem") << pem;
  }

  objc::Ref<VXCertificate> leaf() const { return VXCertificate::makeWithPEMData(dataOf(chain->leaf)); }

  static TestCertificates::Chain* chain;
  TemporaryFolder anchors;
  TemporaryFolder emptyFolder;
  // Members are initialised in the order of their declaration, so both folders must stand above
  // the variables that take their paths. The anchors file itself is written only later, in SetUp.
  ScopedEnvironmentVariable certFile{"SSL_CERT_FILE", (anchors.path() / "anchors.pem").c_str()};
  ScopedEnvironmentVariable certDir{"SSL_CERT_DIR", emptyFolder.path().c_str()};
};

TestCertificates::Chain* VXSecurityTrustTests::chain = nullptr;

TEST_F(VXSecurityTrustTests, ACertificateIsReadFromPEMOrDER) {
  const auto fromPEM = leaf();
  ASSERT_TRUE(fromPEM);
  EXPECT_EQ(fromPEM->commonName(), leafHost);
  const std::string fingerprint = fromPEM->sha1Fingerprint();
  EXPECT_EQ(fingerprint, TestCertificates::sha1Fingerprint(chain->leaf));
  // A SHA-1 digest has 20 bytes, written as two lowercase hexadecimal digits each.
  EXPECT_EQ(fingerprint.size(), 40u);
  EXPECT_EQ(fingerprint.find_first_not_of("0123456789abcdef"), std::string::npos);

  // The method takes bare DER as well, despite its name, and the same certificate keeps its
  // fingerprint in either form.
  const auto fromDER = VXCertificate::makeWithPEMData(ns::Data(chain->leafDER));
  ASSERT_TRUE(fromDER);
  EXPECT_EQ(fromDER->sha1Fingerprint(), fingerprint);

  // Of several certificates in one PEM text the first is taken, here the CA and not the leaf.
  const auto first = VXCertificate::makeWithPEMData(dataOf(chain->ca + chain->leaf));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->commonName(), "Corvix Test CA");
}

TEST_F(VXSecurityTrustTests, DataThatIsNoCertificateGivesNil) {
  // The DER data must be exactly one certificate: both ten bytes too few and a single zero byte
  // too many are refused.
  std::vector<std::uint8_t> truncated(chain->leafDER.begin(), chain->leafDER.end() - 10);
  std::vector<std::uint8_t> trailing = chain->leafDER;
  trailing.push_back(0);
  std::string brokenPEM = chain->leaf;
  // Eight characters in the middle give way to eight that are not in the Base64 alphabet, so the
  // markers and the length stay as they were and only the body is broken.
  brokenPEM.replace(brokenPEM.size() / 2, 8, "!!!!!!!!");
  for (const ns::Data& data : {ns::Data(), dataOf("not a certificate"), ns::Data(truncated), ns::Data(trailing),
                               dataOf(brokenPEM), dataOf("-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n")})
    EXPECT_EQ(VXCertificate::makeWithPEMData(data), nullptr) << data.size() << " bytes";
}

TEST_F(VXSecurityTrustTests, TheChainIsTheVerifiedChainLeafFirst) {
  const auto trust = VXSecurityTrust::forCertificate(leaf(), {VXSecurityPolicy::basicX509Policy()});
  ASSERT_TRUE(trust);
  const auto certificates = trust->certificates();
  ASSERT_EQ(certificates.size(), 3u);
  EXPECT_EQ(certificates[0]->commonName(), leafHost);
  EXPECT_EQ(certificates[1]->commonName(), "Corvix Test Intermediate");
  EXPECT_EQ(certificates[2]->commonName(), "Corvix Test CA");

  // The same trust object is asked again with no anchors left. No chain can be verified now, so
  // the answer falls back from three certificates to the leaf alone.
  installAnchors("");
  const auto unverified = trust->certificates();
  ASSERT_EQ(unverified.size(), 1u) << "the certificates the trust was made from";
  EXPECT_EQ(unverified[0]->commonName(), leafHost);
}

TEST_F(VXSecurityTrustTests, EveryQuestionEvaluatesAnew) {
  const auto trust = VXSecurityTrust::forCertificate(leaf(), {VXSecurityPolicy::sslPolicy()});
  EXPECT_TRUE(trust->isTrusted());
  // The intermediate is still found, but it is not self-signed and does not count as an anchor by
  // itself, so the chain has no accepted end.
  installAnchors(chain->intermediate);
  EXPECT_FALSE(trust->isTrusted()) << "the CA is gone";
  installAnchors(chain->ca + chain->intermediate);
  EXPECT_TRUE(trust->isTrusted());
}

TEST_F(VXSecurityTrustTests, PoliciesDecide) {
  const auto certificate = leaf();
  const auto selfSigned = VXCertificate::makeWithPEMData(dataOf(TestCertificates::selfSigned("stranger.test")));
  struct Case {
    const char* name;
    objc::Ref<VXCertificate> certificate;
    std::vector<objc::Ref<VXSecurityPolicy>> policies;
    bool trusted;
  };
  // The first six cases keep the leaf and vary only the policies. An empty host name is a host
  // that does not match, not a check left out. With two policies, the basic one passes and the
  // other host fails, so the result is false. The self-signed certificate is not among the anchors
  // and fails even without a policy.
  const Case cases[] = {
      {"no policy: the chain is checked", certificate, {}, true},
      {"basic", certificate, {VXSecurityPolicy::basicX509Policy()}, true},
      {"the leaf's host", certificate, {VXSecurityPolicy::sslPolicyForHostname(leafHost)}, true},
      {"another host", certificate, {VXSecurityPolicy::sslPolicyForHostname("other.corvix.test")}, false},
      {"an empty host", certificate, {VXSecurityPolicy::sslPolicyForHostname("")}, false},
      {"every policy must pass",
       certificate,
       {VXSecurityPolicy::basicX509Policy(), VXSecurityPolicy::sslPolicyForHostname("other.corvix.test")},
       false},
      {"an unknown self-signed certificate, no policy", selfSigned, {}, false},
      {"an unknown self-signed certificate, SSL", selfSigned, {VXSecurityPolicy::sslPolicy()}, false},
  };
  for (const auto& c : cases) {
    const auto trust = VXSecurityTrust::forCertificate(c.certificate, c.policies);
    ASSERT_TRUE(trust) << c.name;
    EXPECT_EQ(trust->isTrusted(), c.trusted) << c.name;
  }
}

TEST_F(VXSecurityTrustTests, ThroughTheRuntimeNilArgumentsGiveNil) {
  const objc::Value certificateClass(&VXCertificate::runtimeClass());
  const objc::Value trustClass(&VXSecurityTrust::runtimeClass());
  const objc::Value policyClass(&VXSecurityPolicy::runtimeClass());
  EXPECT_TRUE(objc::send(certificateClass, "certificateWithPEMData:", objc::Value()).isNil());
  // The initialisers are sent to the class itself, and a failed one must answer nil, not an object
  // without content.
  EXPECT_TRUE(objc::send(certificateClass, "initWithPEMData:", objc::Value()).isNil());
  EXPECT_TRUE(objc::send(certificateClass, "initWithPEMData:", dataOf("junk")).isNil());
  EXPECT_TRUE(objc::send(certificateClass, "certificateWithSecCertificate:", objc::Value()).isNil());
  EXPECT_TRUE(objc::send(trustClass, "securityTrustForCertificate:policy:", objc::Value(), objc::Value()).isNil());
  EXPECT_TRUE(objc::send(trustClass, "securityTrustForCertificate:policies:", objc::Value(), objc::Value()).isNil());
  EXPECT_TRUE(objc::send(trustClass, "initWithSecTrust:", objc::Value()).isNil());
  // If nil fell back to the general SSL policy, the caller would lose the host check without
  // noticing.
  EXPECT_TRUE(objc::send(policyClass, "sslPolicyForHostname:", objc::Value()).isNil());
  EXPECT_TRUE(objc::send(policyClass, "initWithSecPolicy:", objc::Value()).isNil());

  const objc::Value certificate = objc::send(certificateClass, "certificateWithPEMData:", dataOf(chain->leaf));
  // Only the certificate is required: a nil policy gives a trust without policies, which the chain
  // alone decides.
  const objc::Value trust = objc::send(trustClass, "securityTrustForCertificate:policy:", certificate, objc::Value());
  ASSERT_FALSE(trust.isNil());
  EXPECT_EQ(objc::send<bool>(trust, "isTrusted"), true);
  // The platform trust is taken out and wrapped a second time. The new wrapper finds the leaf, the
  // intermediate and the CA, so nothing that matters is held in the first wrapper alone.
  const objc::Value rewrapped = objc::send(trustClass, "securityTrustWithSecTrust:", objc::send(trust, "secTrust"));
  EXPECT_EQ(objc::send<std::vector<objc::Ref<VXCertificate>>>(rewrapped, "certificates").size(), 3u);
  const objc::Value policy = objc::send(policyClass, "basicX509Policy");
  const objc::Value second = objc::send(policyClass, "basicX509Policy");
  EXPECT_NE(policy.object()->get(), second.object()->get()) << "a new policy on every call";
  EXPECT_FALSE(objc::send(policyClass, "securityPolicyWithSecPolicy:", objc::send(policy, "secPolicy")).isNil());
}

// Looks at direct subviews only and keeps their order, so the expected titles depend on how the
// panel arranges its buttons.
std::vector<std::string> buttonTitles(const objc::Ref<ns::View>& view) {
  std::vector<std::string> titles;
  for (const auto& child : view->subviews())
    if (const auto button = std::dynamic_pointer_cast<ns::Button>(child)) titles.push_back(button->title());
  return titles;
}

bool showsText(const objc::Ref<ns::View>& view, const std::string& text) {
  for (const auto& child : view->subviews())
    if (const auto field = std::dynamic_pointer_cast<ns::TextField>(child); field && field->stringValue() == text)
      return true;
  return false;
}

TEST_F(VXSecurityTrustTests, ThePanelKeepsTheLastAlternateTitle) {
  UserDriver driver;
  const auto trust = VXSecurityTrust::forCertificate(leaf(), {});
  std::vector<std::vector<std::string>> seen;
  std::string press;
  // The handler captures by reference and reads press when a panel opens, so each call must be
  // preceded by the right value. The captured locals are still alive then, because the panel runs
  // inside the calls below.
  driver.whenModal([&](const objc::Ref<ns::Window>& window) {
    seen.push_back(buttonTitles(window->contentView()));
    EXPECT_TRUE(showsText(window->contentView(), "Trust this server?"));
    EXPECT_TRUE(showsText(window->contentView(), leafHost)) << "the trust's certificates are shown";
    driver.pressButton(window, press);
  });
  press = "Continue Anyway";
  // The alternate button ends the panel with the cancel response, whatever its title says.
  EXPECT_EQ(trust->showTrustPanelModalWithMessage("Trust this server?", "Continue Anyway"), ns::ModalResponse::cancel);
  press = "OK";
  EXPECT_EQ(trust->showTrustPanelModalWithMessage("Trust this server?", std::nullopt), ns::ModalResponse::ok);
  EXPECT_EQ(trust->showTrustPanelModalWithMessage("Trust this server?", ""), ns::ModalResponse::ok);
  const std::vector<std::string> expected{"OK", "Continue Anyway"};
  // All three panels show both buttons, though only the first call gave a title. The shared panel
  // keeps that title after this test too, so a later test in the same process must not expect a
  // panel without it.
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{expected, expected, expected}));
}

}  // namespace
