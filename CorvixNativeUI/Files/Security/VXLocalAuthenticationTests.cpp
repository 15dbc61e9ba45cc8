/*
 * Drives authentication end to end against a PAM service in a temporary folder, with a scripted
 * user in front of the password panel. SetUp points LAContext at that folder and TearDown undoes
 * it. A test first says with answerWith what the user will do, because authenticate blocks until
 * the panel is answered. The handler records how many panels came up and which reason they showed;
 * the tests compare this with the result, the error and the time since the last success.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <pwd.h>
#include <thread>

#include "CorvixNativeUI/Files/Security/VXLocalAuthentication.h"
#include "CorvixNativeUI/Files/Security/VXLocalAuthenticationErrors.h"
#include "Platform/AppKit/SecureTextField.h"
#include "Platform/LocalAuthentication/LAContext.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

constexpr const char* password = "correct horse";

// A PAM service "corvix" of this test: pam_matrix checks a password file the test writes, so any
// user can run it and no real password is involved.
class VXLocalAuthenticationTests : public testing::Test {
 protected:
  void SetUp() override {
    const std::string passdb = (folder.path() / "passdb").string();
    // The entry holds for the account that runs the test and for the service corvix, which is also
    // the name of the file written next. The temporary stream is closed at the end of the
    // statement, so the file is complete before anything reads it.
    std::ofstream(folder.path() / "passdb") << getpwuid(geteuid())->pw_name << ":" << password << ":corvix\n";
    std::ofstream(folder.path() / "corvix") << "auth required " CORVIX_PAM_MATRIX_MODULE " passdb=" << passdb << "\n"
                                            << "account required " CORVIX_PAM_MATRIX_MODULE " passdb=" << passdb << "\n";
    ns::LAContext::setPAMConfigurationFolder(folder.path());
  }
  // The setting is static and outlives the fixture; without the reset, later users of LAContext in
  // this process would still be pointed at this test's folder.
  void TearDown() override { ns::LAContext::setPAMConfigurationFolder(std::nullopt); }

  // The user types into the password panel, or cancels it.
  void answerWith(std::optional<std::string> typed) {
    // The answer is captured by value because the handler runs later, inside authenticate, when
    // answerWith has long returned. It also serves more than one panel: the first test
    // authenticates twice after a single answerWith.
    driver.whenModal([this, typed](const objc::Ref<ns::Window>& window) {
      ++prompts;
      // The reason is expected in the panel's first subview. If something else stands there, an
      // empty string is recorded, so the comparison of reasons fails instead of a null pointer
      // being used.
      const auto reason = std::dynamic_pointer_cast<ns::TextField>(window->contentView()->subviews().front());
      reasons.push_back(reason ? reason->stringValue() : "");
      if (!typed) {
        driver.pressButton(window, "Cancel");
        return;
      }
      // An empty string is typed like any other password and counts as a wrong one; only nullopt
      // cancels.
      for (const auto& view : window->contentView()->subviews())
        if (const auto field = std::dynamic_pointer_cast<ns::SecureTextField>(view)) driver.type(field, *typed);
    });
  }

  TemporaryFolder folder;
  UserDriver driver{5.0};
  int prompts = 0;
  std::vector<std::string> reasons;
};

TEST_F(VXLocalAuthenticationTests, TheRightPasswordSucceedsAndStartsTheClock) {
  const auto authentication = VXLocalAuthentication::make();
  // With no success yet, the time counts from the distant past, some two thousand years back: 2000
  // years of about 31.56 million seconds make about 63.1e9, just over the limit.
  EXPECT_GT(authentication->secondsSinceLastSuccessfulAuthentication(), 63e9) << "since the distant past";
  answerWith(password);
  const auto done = authentication->authenticate("Unlock the vault", 0);
  ASSERT_TRUE(done.has_value()) << done.error()->localizedDescription();
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(reasons, std::vector<std::string>{"Unlock the vault"});
  const double first = authentication->secondsSinceLastSuccessfulAuthentication();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 5);
  // Waits for the value to grow rather than sleeping for a fixed time; it also shows that the time
  // is worked out at each call and not stored with the success.
  EXPECT_TRUE(driver.waitUntil([&] { return authentication->secondsSinceLastSuccessfulAuthentication() > first; }));

  ASSERT_TRUE(authentication->authenticate("Again", 0).has_value());
  EXPECT_EQ(prompts, 2) << "every authentication asks";
}

TEST_F(VXLocalAuthenticationTests, FailureAndCancelAreToldApartAndLeaveTheTime) {
  const auto authentication = VXLocalAuthentication::make();
  struct Case {
    std::optional<std::string> typed;
    std::int64_t code;
  };
  // A wrong and an empty password give the same code, and cancelling gives its own. This object
  // has had no success so far, so after each round its time must still count from the distant
  // past.
  for (const Case& c : {Case{"wrong", ns::LAContext::authenticationFailed}, Case{"", ns::LAContext::authenticationFailed},
                        Case{std::nullopt, ns::LAContext::userCancel}}) {
    answerWith(c.typed);
    const auto done = authentication->authenticate("Unlock", 0);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error()->domain(), "com.apple.LocalAuthentication");
    EXPECT_EQ(done.error()->code(), c.code) << c.typed.value_or("(cancelled)");
    EXPECT_GT(authentication->secondsSinceLastSuccessfulAuthentication(), 63e9);
  }
  answerWith(password);
  ASSERT_TRUE(authentication->authenticate("Unlock", 0).has_value());
  const double afterSuccess = authentication->secondsSinceLastSuccessfulAuthentication();
  answerWith(std::nullopt);
  EXPECT_FALSE(authentication->authenticate("Unlock", 0).has_value());
  // The two bounds rule out two mistakes: had the cancel restarted the clock, the value could drop
  // below afterSuccess, and had it cleared the clock, the value would jump above 63e9.
  const double afterCancel = authentication->secondsSinceLastSuccessfulAuthentication();
  EXPECT_GE(afterCancel, afterSuccess);
  EXPECT_LT(afterCancel, 5) << "still counted from the success";
}

TEST_F(VXLocalAuthenticationTests, OffTheMainThreadTheCallerWaitsForThePrompt) {
  const auto authentication = VXLocalAuthentication::make();
  answerWith(password);
  // The flag is atomic because the main thread polls it while the worker writes it. The plain
  // succeeded is read only after join, which orders that read after the worker's write.
  std::atomic<bool> finished = false;
  bool succeeded = false;
  std::thread caller([&] {
    succeeded = authentication->authenticate("From a worker", 0).has_value();
    finished = true;
  });
  // Must not be an ASSERT: returning here would destroy a thread that is still joinable, which
  // ends the whole process.
  EXPECT_TRUE(driver.waitUntil([&] { return finished.load(); }, 5));
  caller.join();
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(prompts, 1);
}

TEST_F(VXLocalAuthenticationTests, BiometricsAndUnknownPoliciesAreNotAvailable) {
  const auto authentication = VXLocalAuthentication::make();
  // No panel is expected, but if one did appear it would be answered and counted, and the check of
  // prompts would fail.
  answerWith(password);
  EXPECT_TRUE(authentication->canEvaluatePolicy(0));
  EXPECT_FALSE(authentication->canEvaluatePolicy(1));
  EXPECT_FALSE(authentication->isBiometricAuthenticationAvailable());
  for (const std::int32_t policy : {-1, 2, 7}) EXPECT_FALSE(authentication->canEvaluatePolicy(policy)) << policy;

  // Policy 1 exists, so its refusal carries the system's domain and code. The number 2 names no
  // policy and gets the framework's own error, recognised below by its reference.
  const auto biometric = authentication->authenticate("Touch", 1);
  ASSERT_FALSE(biometric.has_value());
  EXPECT_EQ(biometric.error()->domain(), "com.apple.LocalAuthentication");
  EXPECT_EQ(biometric.error()->code(), ns::LAContext::biometryNotAvailable);
  const auto unknown = authentication->authenticate("Unknown", 2);
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(unknown.error(), VXLocalAuthenticationErrors::authenticationIsNotAvailableUnknownError());
  EXPECT_EQ(prompts, 0) << "nothing is shown";
  EXPECT_GT(authentication->secondsSinceLastSuccessfulAuthentication(), 63e9);
}

TEST_F(VXLocalAuthenticationTests, ThroughTheRuntime) {
  const objc::Value errors(&VXLocalAuthenticationErrors::runtimeClass());
  const objc::Value notAvailable = objc::send(errors, "authenticationIsNotAvailableUnknownError");
  EXPECT_EQ(objc::send<std::string>(notAvailable, "localizedDescription"),
            "Authentication is not available due to an unknown error.");
  EXPECT_EQ(objc::send<std::string>(objc::send(errors, "authenticationFailedUnknownError"), "localizedDescription"),
            "Authentication failed to verify your identity due to an unknown error.");
  EXPECT_EQ(objc::send(errors, "authenticationIsNotAvailableUnknownError").object()->get(), notAvailable.object()->get())
      << "made once";

  // The shared object keeps its last success for the life of the process. The other tests make
  // objects of their own, so the success below cannot upset their checks against the distant past.
  const objc::Value shared = objc::send(objc::Value(&VXLocalAuthentication::runtimeClass()), "shared");
  EXPECT_EQ(objc::send(objc::Value(&VXLocalAuthentication::runtimeClass()), "shared").object()->get(),
            shared.object()->get());
  EXPECT_EQ(objc::send<bool>(shared, "canEvaluatePolicy:", 1), false);
  answerWith(password);
  ns::ErrorRef error;
  // The reason is nil here, which does not keep the authentication from succeeding.
  EXPECT_TRUE(objc::sendWithError<bool>(shared, "authenticateWithReason:policy:error:", error, objc::Value(), 0));
  EXPECT_EQ(error, nullptr);
  EXPECT_FALSE(objc::sendWithError<bool>(shared, "authenticateWithReason:policy:error:", error, "Touch", 1));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), ns::LAContext::biometryNotAvailable);
  // The success above started the clock, and the failed biometric attempt after it did not clear
  // it.
  EXPECT_LT(objc::send<double>(shared, "secondsSinceLastSuccessfulAuthentication"), 5);
}

}  // namespace
