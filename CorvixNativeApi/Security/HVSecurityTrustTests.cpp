/*
 * Checks the certificate, policy and trust wrappers together against a generated chain, first
 * through C++ and then through runtime messages. One chain serves the whole suite, while each test
 * gets its own anchor file and environment, so the machine's own certificates do not decide the
 * results. Panel tests run the real modal call with a scripted user who presses a button.
 */
#include "CorvixNativeApi/Security/HVSecurityTrust.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/UserDriver.h"

namespace {

constexpr const char* leafHost = "server.corvix.test";

ns::Data dataOf(const std::string& text) { return ns::Data::fromString(text); }

// The system's anchors are the test CA and its intermediate, in a file of this test.
class HVSecurityTrustTests : public testing::Test {
 protected:
  // The chain is made once for the suite and shared read-only by its tests; TearDownTestSuite
  // deletes it.
  static void SetUpTestSuite() { chain = new TestCertificates::Chain(TestCertificates::makeChain(leafHost)); }
  static void TearDownTestSuite() { delete chain; }
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the test body evaluates a trust.
  void SetUp() override { std::ofstream(anchors.path() / "anchors.pem") << chain->ca + chain->intermediate; }

  static objc::Ref<HVCertificate> certificate(const std::string& pem) { return HVCertificate::makeWithPEMData(dataOf(pem)); }
  static objc::Ref<HVSecurityTrust> trustFor(const std::string& pem, objc::Ref<HVSecurityPolicy> policy) {
    return HVSecurityTrust::forCertificate(certificate(pem), {std::move(policy)});
  }
  // Shows the trust's panel and presses a button in it.
  static std::int64_t answerPanel(const HVSecurityTrust& trust, const std::string& button) {
    UserDriver driver;
    // The answer has to be registered before the panel opens, since the modal call below returns
    // only once the panel has been answered.
    driver.whenModal([&](const objc::Ref<ns::Window>& window) { driver.pressButton(window, button); });
    return trust.showTrustPanelModalWithMessage("Trust this server?", "Cancel");
  }

  static TestCertificates::Chain* chain;
  TemporaryFolder anchors;
  TemporaryFolder emptyFolder;
  // Members are built in declaration order, so the folders must stay above the variables that take
  // their paths. The file itself is written later, in SetUp.
  ScopedEnvironmentVariable certFile{"SSL_CERT_FILE", (anchors.path() / "anchors.pem").c_str()};
  // The empty directory keeps anchors from a default certificate directory out of the test.
  ScopedEnvironmentVariable certDir{"SSL_CERT_DIR", emptyFolder.path().c_str()};
};

TestCertificates::Chain* HVSecurityTrustTests::chain = nullptr;

TEST_F(HVSecurityTrustTests, CertificatesGiveNamesAndAColonSeparatedFingerprint) {
  const auto leaf = certificate(chain->leaf);
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->commonName(), leafHost);
  EXPECT_TRUE(leaf->domainComponents().empty());
  const auto fingerprint = leaf->sha1Fingerprint();
  ASSERT_TRUE(fingerprint);
  EXPECT_EQ(fingerprint->size(), 59u);
  std::string digits = *fingerprint;
  // The reference fingerprint has no separators, so the colons are removed before the two are
  // compared.
  std::erase(digits, ':');
  EXPECT_EQ(digits, TestCertificates::sha1Fingerprint(chain->leaf));
  EXPECT_NE(fingerprint->back(), ':');
  // The first text fails at the marker search. The second passes it and fails only when the
  // certificate is read, so both ways to null are covered.
  for (const std::string& refused : {std::string("not a certificate"), std::string("-----BEGIN CERTIFICATE-----\nAAAA\n")})
    EXPECT_EQ(HVCertificate::makeWithPEMData(dataOf(refused)), nullptr);
  EXPECT_EQ(HVCertificate::make(nullptr), nullptr);
}

TEST_F(HVSecurityTrustTests, TheRightHostIsTrustedAndWhatAUserMayAcceptIsRecoverable) {
  EXPECT_TRUE(trustFor(chain->leaf, HVSecurityPolicy::sslPolicyForHostname(leafHost))->isTrusted());
  // The basic policy names no host, so this passes on the chain alone.
  EXPECT_TRUE(trustFor(chain->leaf, HVSecurityPolicy::basicX509Policy())->isTrusted());
  const auto wrongHost = trustFor(chain->leaf, HVSecurityPolicy::sslPolicyForHostname("other.corvix.test"));
  EXPECT_FALSE(wrongHost->isTrusted());
  // Recoverable is the result that matters here: it tells a refusal the user may override from a
  // final one.
  EXPECT_EQ(wrongHost->secTrustRef()->evaluate().result, ns::Trust::recoverableTrustFailure);
  // Here the host matches but the certificate is self-signed and not among the anchors, the
  // reverse of the wrong-host case.
  const auto stranger = trustFor(TestCertificates::selfSigned("stranger.test"), HVSecurityPolicy::sslPolicyForHostname("stranger.test"));
  EXPECT_FALSE(stranger->isTrusted());
  EXPECT_EQ(stranger->secTrustRef()->evaluate().result, ns::Trust::recoverableTrustFailure);
  EXPECT_EQ(HVSecurityPolicy::sslPolicyForHostname(""), nullptr);
  EXPECT_EQ(HVSecurityTrust::forCertificate(nullptr, {HVSecurityPolicy::sslPolicy()}), nullptr);
}

TEST_F(HVSecurityTrustTests, AnExceptionNeedsTheUsersAcceptanceAndAHost) {
  const auto stranger = TestCertificates::selfSigned("stranger.test");
  const auto accepted = trustFor(stranger, HVSecurityPolicy::sslPolicyForHostname("stranger.test"));
  // The same trust goes through three states: never shown, cancelled and accepted. Only the last
  // may take an exception.
  EXPECT_FALSE(HVSecurityTrust::addExceptionsForSecTrustRef(accepted->secTrustRef())) << "no one accepted it yet";
  EXPECT_EQ(answerPanel(*accepted, "Cancel"), ns::ModalResponse::cancel);
  EXPECT_FALSE(HVSecurityTrust::addExceptionsForSecTrustRef(accepted->secTrustRef()));
  EXPECT_EQ(answerPanel(*accepted, "OK"), ns::ModalResponse::ok);
  ASSERT_TRUE(HVSecurityTrust::addExceptionsForSecTrustRef(accepted->secTrustRef()));
  EXPECT_TRUE(accepted->isTrusted());
  // isTrusted also accepts unspecified, so this line proves that the exception, not an ordinary
  // pass, made the trust hold.
  EXPECT_EQ(accepted->secTrustRef()->evaluate().result, ns::Trust::proceed);

  // Another trust of the same certificate, a host-less policy or another leaf are untouched.
  EXPECT_FALSE(trustFor(stranger, HVSecurityPolicy::sslPolicyForHostname("stranger.test"))->isTrusted());
  const auto hostless = trustFor(stranger, HVSecurityPolicy::sslPolicy());
  // The user does accept this one, which leaves the missing host as the reason for the refusal
  // that follows.
  EXPECT_EQ(answerPanel(*hostless, "OK"), ns::ModalResponse::ok);
  EXPECT_FALSE(HVSecurityTrust::addExceptionsForSecTrustRef(hostless->secTrustRef()));
  EXPECT_FALSE(hostless->isTrusted());
  EXPECT_FALSE(HVSecurityTrust::addExceptionsForSecTrustRef(nullptr));
}

TEST_F(HVSecurityTrustTests, TheRuntimeReachesTheWrappers) {
  const objc::Value certificateClass(&objc::requireClass("HVCertificate"));
  const objc::Value made = objc::send(certificateClass, "certificateWithPEMData:", dataOf(chain->leaf));
  EXPECT_EQ(objc::send<std::string>(made, "commonName"), leafHost);
  // A nil argument reaches the registered lambda as an empty optional, which it answers with nil.
  EXPECT_TRUE(objc::send(certificateClass, "certificateWithPEMData:", objc::Value()).isNil());
  const objc::Value policy = objc::send(objc::Value(&objc::requireClass("HVSecurityPolicy")), "sslPolicyForHostname:", leafHost);
  // The objects returned by earlier messages serve as arguments, so this also checks that they
  // convert back to their C++ types.
  const objc::Value trust =
      objc::send(objc::Value(&objc::requireClass("HVSecurityTrust")), "securityTrustForCertificate:withPolicy:", made, policy);
  EXPECT_TRUE(objc::send<bool>(trust, "isTrusted"));
  // A plain init ends the process, so it runs as a death test in a child process. The parentheses
  // are escaped because the expected message is a regular expression.
  EXPECT_DEATH(objc::send(certificateClass, "init"), "HVCertificate: init\\(\\) has not been implemented");
}

}  // namespace
