/*
 * Exercises examining and signing both through the C++ calls and through runtime messages, and
 * expects the same results from either way in. Examination is tried on temporary folders, missing
 * paths and hand-built dictionaries. Signing mostly runs against a fake tool whose recorded
 * arguments are compared, and one test runs the built tool with generated certificates. The
 * default options objects live as long as the process, so a test that changes one must put it back
 * before another test reads it.
 */
#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"
#include "Platform/ObjC/Send.h"
#include "Platform/Security/StaticCode.h"
#include "Platform/Foundation/UserDefaults.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/TemporaryBundle.h"

namespace {

TEST(VXCodeSignatureOptionsTests, OptionsStandForTheirValidityFlags) {
  const auto& defaults = VXCodeSignatureOptions::defaultOptions();
  // Compares references, not contents: both calls must give the one shared object.
  EXPECT_EQ(defaults, VXCodeSignatureOptions::defaultOptions());
  EXPECT_FALSE(defaults->validateResources());
  EXPECT_TRUE(defaults->checkNestedCode());
  EXPECT_TRUE(defaults->checkAllArchitectures());
  EXPECT_FALSE(defaults->allowNetworkAccess());
  // 4 and 0x20000000 come from the two options that are off, 1 and 8 from the two that are on.
  EXPECT_EQ(defaults->validityFlags(), 1u | 4u | 8u | 0x20000000u);
  // The opposite choice for each option, which leaves no bit set.
  EXPECT_EQ(VXCodeSignatureOptions::make(true, false, false, true)->validityFlags(), 0u);

  const objc::Value cls(&objc::requireClass("VXCodeSignatureOptions"));
  EXPECT_TRUE(identical(objc::send(cls, "defaultOptions"), objc::Value(defaults)));
  EXPECT_TRUE(objc::send<bool>(objc::send(cls, "init"), "checkNestedCode"));
  // The initializer message is sent to the class value and gives back a finished instance. Only
  // checkNestedCode is false, so arguments shifted by one place would show up under another name.
  const auto custom =
      objc::send(cls, "initWithValidateResources:checkNestedCode:checkAllArchitectures:allowNetworkAccess:", true, false, true, true);
  EXPECT_TRUE(objc::send<bool>(custom, "validateResources"));
  EXPECT_FALSE(objc::send<bool>(custom, "checkNestedCode"));
  EXPECT_TRUE(objc::send<bool>(custom, "checkAllArchitectures"));
  EXPECT_TRUE(objc::send<bool>(custom, "allowNetworkAccess"));
}

TEST(VXCodeSignatureTests, AnItemOnDiskIsUnsignedNotAnError) {
  const TemporaryBundle app;
  const auto signature = VXCodeSignature::make(app.bundle()->bundleURL(), VXCodeSignatureOptions::defaultOptions());
  // ASSERT rather than EXPECT, because the lines below dereference the result and a fatal failure
  // returns before them.
  ASSERT_TRUE(signature.has_value());
  EXPECT_FALSE((*signature)->isValidSignature());
  // An unsigned item has no signing information to read, so the fields are empty optionals and not
  // empty strings.
  EXPECT_EQ((*signature)->signatureInfoIdentifier(), std::nullopt);
  EXPECT_EQ((*signature)->signatureInfoTeamIdentifier(), std::nullopt);
  EXPECT_EQ((*signature)->signatureInfoSource(), std::nullopt);
  EXPECT_EQ((*signature)->signatureInfoTimestamp(), std::nullopt);
  EXPECT_TRUE((*signature)->url()->isEqual(objc::Value(app.bundle()->bundleURL())));
  EXPECT_EQ((*signature)->options(), VXCodeSignatureOptions::defaultOptions());
}

TEST(VXCodeSignatureTests, AnItemWithoutStaticCodeFailsWithTheSharedError) {
  const auto& expected = VXCodeSignatureErrors::failedToRetrieveCodeSignatureError();
  EXPECT_EQ(expected->localizedDescription(), "Failed to retrieve the code signature.");
  EXPECT_EQ(expected->code(), 0);
  EXPECT_EQ(expected->domain(), vx_frameworkErrorDomain());
  // A missing path, a URL that is not a file URL and a null URL all have to end in the same error
  // object, not just in one with equal text.
  for (const auto& url : {ns::URL::fileURLWithPath("/nonexistent/corvix-item"), ns::URL::withString("https://example.com/"),
                          objc::Ref<ns::URL>()}) {
    const auto signature = VXCodeSignature::make(url, VXCodeSignatureOptions::defaultOptions());
    ASSERT_FALSE(signature.has_value());
    EXPECT_EQ(signature.error(), expected);
  }
}

TEST(VXCodeSignatureTests, TheRuntimeExaminesAndReportsFailuresThroughTheErrorSlot) {
  const objc::Value cls(&objc::requireClass("VXCodeSignature"));
  ns::ErrorRef error;
  // On failure the message returns nil and the reason arrives in the error variable passed after
  // the selector.
  const auto missing = objc::sendWithError(cls, "initWithURL:options:error:", error,
                                           ns::URL::fileURLWithPath("/nonexistent/corvix-item"), VXCodeSignatureOptions::defaultOptions());
  EXPECT_TRUE(missing.isNil());
  EXPECT_EQ(error, VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
  EXPECT_TRUE(identical(objc::send(objc::Value(&objc::requireClass("VXCodeSignatureErrors")), "failedToRetrieveCodeSignatureError"),
                        objc::Value(error)));

  // A fresh variable, since the first one still holds the earlier failure and could not show that
  // success leaves the slot null.
  ns::ErrorRef none;
  // The temporary directory exists, which is enough for an examination to succeed, though the
  // result is not a valid signature.
  const auto present = objc::sendWithError(cls, "initWithURL:options:error:", none,
                                           ns::URL::fileURLWithPath(std::filesystem::temp_directory_path()),
                                           VXCodeSignatureOptions::defaultOptions());
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(objc::send<bool>(present, "isValidSignature"));
  EXPECT_TRUE(objc::send(present, "signatureInfoIdentifier").isNil());
}

TEST(VXCodeSignatureTests, SigningInformationFieldsAreReadByTypeAndOnlyForAValidSignature) {
  const objc::Dictionary full{
      {ns::StaticCode::infoIdentifierKey, objc::Value("com.example.plugin")},
      {ns::StaticCode::infoTeamIdentifierKey, objc::Value("TEAM123")},
      {ns::StaticCode::infoSourceKey, objc::Value("embedded")},
      {ns::StaticCode::infoTimestampKey, objc::Value(ns::Date(700000000))},
  };
  // Each value has a type its accessor does not ask for. The timestamp is text that reads like a
  // date, and it must be ignored, not parsed.
  const objc::Dictionary wrongTypes{
      {ns::StaticCode::infoIdentifierKey, objc::Value(1)},
      {ns::StaticCode::infoTeamIdentifierKey, objc::Value(ns::Date(1))},
      {ns::StaticCode::infoSourceKey, objc::Value(true)},
      {ns::StaticCode::infoTimestampKey, objc::Value("2024-01-01")},
  };
  const auto url = ns::URL::fileURLWithPath("/opt/item");
  const auto& options = VXCodeSignatureOptions::defaultOptions();
  // This overload is handed the outcome, so the fields can be tested without a signed item on
  // disk.
  const auto valid = VXCodeSignature::make(url, options, true, full);
  EXPECT_EQ(valid->signatureInfoIdentifier(), "com.example.plugin");
  EXPECT_EQ(valid->signatureInfoTeamIdentifier(), "TEAM123");
  EXPECT_EQ(valid->signatureInfoSource(), "embedded");
  EXPECT_EQ(valid->signatureInfoTimestamp(), ns::Date(700000000));
  const objc::Value reached(valid);
  EXPECT_EQ(objc::send<std::string>(reached, "signatureInfoTeamIdentifier"), "TEAM123");
  EXPECT_EQ(objc::send<ns::Date>(reached, "signatureInfoTimestamp"), ns::Date(700000000));

  // Three separate reasons for having no fields: values of the wrong type, good values on an
  // invalid signature, and a valid signature without a dictionary.
  for (const auto& signature : {VXCodeSignature::make(url, options, true, wrongTypes), VXCodeSignature::make(url, options, false, full),
                                VXCodeSignature::make(url, options, true, std::nullopt)}) {
    EXPECT_EQ(signature->signatureInfoIdentifier(), std::nullopt);
    EXPECT_EQ(signature->signatureInfoTeamIdentifier(), std::nullopt);
    EXPECT_EQ(signature->signatureInfoSource(), std::nullopt);
    EXPECT_EQ(signature->signatureInfoTimestamp(), std::nullopt);
    // An empty optional crosses into the runtime as nil.
    EXPECT_TRUE(objc::send(objc::Value(signature), "signatureInfoTimestamp").isNil());
  }
}

TEST(VXCodeSignatureTests, BundlesAndTheClassFormsExamineTheSameWay) {
  const TemporaryBundle app;
  const objc::Value cls(&objc::requireClass("VXCodeSignature"));
  const objc::Value bundle(app.bundle());
  // Deliberately not the default options, so the identity check in the loop proves that the passed
  // object was kept and not replaced by the shared one.
  const objc::Value options(VXCodeSignatureOptions::make(true, false, false, true));
  ns::ErrorRef error;
  // The braced list is evaluated in full before the first pass, so all three messages have already
  // written to the same error variable when the loop first checks it.
  for (const auto& signature : {objc::sendWithError(cls, "initWithBundle:options:error:", error, bundle, options),
                                objc::sendWithError(cls, "codeSignatureWithBundle:options:error:", error, bundle, options),
                                objc::sendWithError(cls, "codeSignatureWithURL:options:error:", error,
                                                    app.bundle()->bundleURL(), options)}) {
    ASSERT_EQ(error, nullptr);
    EXPECT_FALSE(objc::send<bool>(signature, "isValidSignature"));
    EXPECT_TRUE(identical(objc::send(signature, "options"), options));
    EXPECT_EQ(objc::send<std::string>(objc::send(signature, "url"), "path"), app.bundle()->bundleURL()->path());
  }
  const auto missing = objc::sendWithError(cls, "codeSignatureWithURL:options:error:", error,
                                           ns::URL::fileURLWithPath("/nonexistent/corvix-item"), options);
  EXPECT_TRUE(missing.isNil());
  EXPECT_EQ(error, VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
}

// Runs signing against a fake corvix-codesign and lets tests look at the arguments it was given.
// The framework builds a new fixture for each test, so recorded calls do not carry over.
class VXCodeSigningTests : public ::testing::Test {
 protected:
  void SetUp() override { tools_.add("corvix-codesign"); }
  // The arguments of the latest call, or an empty vector when the tool has not been run.
  std::vector<std::string> lastArguments() const {
    const auto calls = tools_.argumentsOfCalls("corvix-codesign");
    return calls.empty() ? std::vector<std::string>{} : calls.back();
  }
  ns::Result<void> sign(const std::string& identity,
                        const objc::Ref<VXCodeSigningOptions>& options = VXCodeSigningOptions::defaultOptions()) const {
    return VXCodeSignature::signItemAtPath(ns::URL::fileURLWithPath("/opt/Item.plugin"), identity, options);
  }

  FakeTools tools_;
};

TEST_F(VXCodeSigningTests, TheOptionsAndTheIdentityMakeTheArguments) {
  ASSERT_TRUE(sign("Developer ID"));
  EXPECT_EQ(lastArguments(), (std::vector<std::string>{"--force", "--strict", "--preserve-metadata=entitlements", "--sign",
                                                       "Developer ID", "/opt/Item.plugin"}));
  // With default options the three switches take places 0 to 2 and "--sign" place 3, so the
  // identity is at index 4. Empty, space-only and mixed space and tab identities must all become
  // "-".
  for (const char* blank : {"", " ", " \t "}) {
    ASSERT_TRUE(sign(blank));
    EXPECT_EQ(lastArguments()[4], "-") << "[" << blank << "]";
  }
  // White space matters only in deciding whether the identity is blank; otherwise it is passed on
  // untrimmed.
  ASSERT_TRUE(sign("  id"));
  EXPECT_EQ(lastArguments()[4], "  id");

  // A private options object, so that the shared defaults used by the other tests stay as they
  // are.
  const auto options = VXCodeSigningOptions::make();
  options->setDeep(true);
  options->setForce(false);
  options->setStrict(false);
  options->setPreserveEntitlements(false);
  ASSERT_TRUE(sign("x", options));
  // With all four switches flipped from their defaults, only "--deep" is left in front of the
  // identity and the path.
  EXPECT_EQ(lastArguments(), (std::vector<std::string>{"--deep", "--sign", "x", "/opt/Item.plugin"}));
}

TEST_F(VXCodeSigningTests, AChangeToTheSharedOptionsIsSeenByLaterRuns) {
  const objc::Value cls(&objc::requireClass("VXCodeSigningOptions"));
  const auto shared = objc::send(cls, "default");
  EXPECT_TRUE(identical(shared, objc::Value(VXCodeSigningOptions::defaultOptions())));
  objc::send(shared, "setDeep:", true);
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(objc::Value(&objc::requireClass("VXCodeSignature")),
                                        "signItemAtPath:withSigningIdentity:options:error:", error,
                                        ns::URL::fileURLWithPath("/opt/Item.plugin"), "id", shared));
  // Put back straight after the run, because other tests expect default arguments without
  // "--deep". The next check is unaffected, as it reads the call already recorded.
  objc::send(shared, "setDeep:", false);
  EXPECT_EQ(lastArguments().front(), "--deep");
  // A new object starts from the member defaults and takes nothing from the shared one.
  const auto fresh = objc::send(cls, "init");
  EXPECT_FALSE(objc::send<bool>(fresh, "deep"));
  EXPECT_TRUE(objc::send<bool>(fresh, "force"));
  EXPECT_TRUE(objc::send<bool>(fresh, "strict"));
  EXPECT_TRUE(objc::send<bool>(fresh, "preserveEntitlements"));
}

TEST_F(VXCodeSigningTests, AFailedRunIsDescribedByStandardErrorOrTheExitCode) {
  // Both runs end with status 1. The first writes nothing, so the exit code is reported; the
  // second writes to standard error, and that text takes the place of the code.
  const struct {
    FakeTools::Answer answer;
    std::string expected;
  } cases[] = {
      {{.status = 1}, "An error occurred while codesigning: Exit Code: 1"},
      {{.errorOutput = "Item.plugin: no identity found", .status = 1},
       "An error occurred while codesigning: Item.plugin: no identity found"},
  };
  for (const auto& c : cases) {
    // The answer is registered under "--force", an argument that the default options used by
    // sign() produce.
    tools_.answer("corvix-codesign", "--force", c.answer);
    const auto signed_ = sign("id");
    ASSERT_FALSE(signed_.has_value());
    EXPECT_EQ(signed_.error()->localizedDescription(), c.expected);
    EXPECT_EQ(signed_.error()->code(), 0);
    EXPECT_EQ(signed_.error()->domain(), vx_frameworkErrorDomain());
  }
  EXPECT_FALSE(VXCodeSignature::signItemAtPath(ns::URL::withString("https://example.com/x"), "id",
                                               VXCodeSigningOptions::defaultOptions()));
  // Null options come back as an ordinary error with its own text, without the prefix used for a
  // failed run.
  const auto noOptions = VXCodeSignature::signItemAtPath(ns::URL::fileURLWithPath("/opt/x"), "id", nullptr);
  ASSERT_FALSE(noOptions.has_value());
  EXPECT_EQ(noOptions.error()->localizedDescription(), "No code-signing options were given.");
}

TEST(VXCodeSigningToolTests, TheBuiltToolSignsAndItsRefusalsReachTheCaller) {
  const TemporaryFolder folder;
  const auto signing = TestCertificates::makeCodeSigning({});
  std::ofstream(folder / "identity.pem") << signing.identity;
  // The signature is made with a generated certificate, so its issuer is written out and named as
  // a trust anchor in the user defaults before the signature is expected to be valid.
  std::ofstream(folder / "anchors.pem") << signing.ca;
  const auto& defaults = ns::UserDefaults::standardUserDefaults();
  ASSERT_TRUE(defaults->setObject(objc::Value((folder / "anchors.pem").string()), "CodeSignatureTrustAnchorsPath"));
  // The tool's folder goes in front of the existing search path, so this build's tool is found
  // before another of the same name along it.
  const ScopedEnvironmentVariable path("PATH", (std::string(CORVIX_CODESIGN_TOOL_FOLDER) + ":" + std::getenv("PATH")).c_str());
  const auto bundle = folder / "X.plugin";
  std::filesystem::create_directories(bundle / "Contents");
  std::ofstream(bundle / "Contents" / "code") << "code";
  const auto url = ns::URL::fileURLWithPath(bundle);

  // Here the identity is the path of a PEM file, not a certificate name as in the fake-tool tests.
  ASSERT_TRUE(VXCodeSignature::signItemAtPath(url, (folder / "identity.pem").string(), VXCodeSigningOptions::defaultOptions()));
  const auto signature = VXCodeSignature::make(url, VXCodeSignatureOptions::defaultOptions());
  ASSERT_TRUE(signature.has_value());
  EXPECT_TRUE((*signature)->isValidSignature());
  EXPECT_EQ((*signature)->signatureInfoTeamIdentifier(), "TEAM123");
  // The bundle has no property list, and the identifier expected is its folder name, X.plugin.
  EXPECT_EQ((*signature)->signatureInfoIdentifier(), "X.plugin");
  EXPECT_EQ((*signature)->signatureInfoTimestamp(), std::nullopt);

  // The single space is turned into "-", which the tool refuses. Its standard error is passed on
  // unaltered, which is why the expected text ends in a line break.
  const auto adHoc = VXCodeSignature::signItemAtPath(url, " ", VXCodeSigningOptions::defaultOptions());
  ASSERT_FALSE(adHoc.has_value());
  EXPECT_EQ(adHoc.error()->localizedDescription(),
            "An error occurred while codesigning: corvix-codesign: ad-hoc signing is not available: a signature needs "
            "an identity to trust\n");
  // The first run left the bundle signed, so without "--force" the tool must refuse to sign it
  // again.
  const auto unforced = VXCodeSigningOptions::make();
  unforced->setForce(false);
  const auto again = VXCodeSignature::signItemAtPath(url, (folder / "identity.pem").string(), unforced);
  ASSERT_FALSE(again.has_value());
  EXPECT_NE(again.error()->localizedDescription().find("already signed"), std::string::npos);
  // The standard user defaults outlast this test, so the entry is removed by hand.
  defaults->removeObjectForKey("CodeSignatureTrustAnchorsPath");
}

TEST(VXCodeSigningMissingToolTests, WithoutTheToolSigningIsNotAvailable) {
  const TemporaryFolder empty;
  // The search path is cut down to one empty folder. The lookup also tries beside the executable,
  // so this test relies on no tool lying there.
  const ScopedEnvironmentVariable path("PATH", empty.path().c_str());
  const auto signed_ = VXCodeSignature::signItemAtPath(ns::URL::fileURLWithPath("/opt/x"), "id",
                                                       VXCodeSigningOptions::defaultOptions());
  ASSERT_FALSE(signed_.has_value());
  EXPECT_EQ(signed_.error()->localizedDescription(),
            "Code signing is not available on this system: no corvix-codesign tool was found.");
}

TEST(VXCodeSignatureDeathTests, ThePlainInitializerIsNotAvailable) {
  // The statement runs in a child process, so the abort does not end the test run. The message is
  // matched as a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXCodeSignature")), "init"),
               "VXCodeSignature: init\\(\\) has not been implemented");
}

}  // namespace
