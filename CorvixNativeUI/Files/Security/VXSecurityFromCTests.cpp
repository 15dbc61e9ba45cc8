/*
 * Passes a self-signed certificate and its host name to c_security, expects 0, and prints the text
 * buffer if another value comes back.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/Security/testdata/c_security.h"
#include "testsupport/TestCertificates.h"

namespace {

TEST(VXSecurityFromCTests, CertificatesTrustAuthenticationAndStrengthFromC) {
  const std::string pem = TestCertificates::selfSigned("c.corvix.test");
  char failure[256] = "";
  EXPECT_EQ(c_security(pem.c_str(), "c.corvix.test", failure, sizeof failure), 0) << failure;
}

}  // namespace
