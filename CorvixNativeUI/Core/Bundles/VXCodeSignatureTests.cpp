#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryBundle.h"

namespace {

TEST(VXCodeSignatureOptionsTests, OptionsStandForTheirValidityFlags) {
  const auto& defaults = VXCodeSignatureOptions::defaultOptions();
  EXPECT_EQ(defaults, VXCodeSignatureOptions::defaultOptions());
  EXPECT_FALSE(defaults->validateResources());
  EXPECT_TRUE(defaults->checkNestedCode());
  EXPECT_TRUE(defaults->checkAllArchitectures());
  EXPECT_FALSE(defaults->allowNetworkAccess());
  EXPECT_EQ(defaults->validityFlags(), 1u | 4u | 8u | 0x20000000u);
  EXPECT_EQ(VXCodeSignatureOptions::make(true, false, false, true)->validityFlags(), 0u);

  const objc::Value cls(&objc::requireClass("VXCodeSignatureOptions"));
  EXPECT_TRUE(identical(objc::send(cls, "defaultOptions"), objc::Value(defaults)));
  EXPECT_TRUE(objc::send<bool>(objc::send(cls, "init"), "checkNestedCode"));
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
  ASSERT_TRUE(signature.has_value());
  EXPECT_FALSE((*signature)->isValidSignature());
  EXPECT_EQ((*signature)->signatureInfoIdentifier(), std::nullopt);
  EXPECT_TRUE((*signature)->url()->isEqual(objc::Value(app.bundle()->bundleURL())));
  EXPECT_EQ((*signature)->options(), VXCodeSignatureOptions::defaultOptions());
}

TEST(VXCodeSignatureTests, AnItemWithoutStaticCodeFailsWithTheSharedError) {
  const auto& expected = VXCodeSignatureErrors::failedToRetrieveCodeSignatureError();
  EXPECT_EQ(expected->localizedDescription(), "Failed to retrieve the code signature.");
  EXPECT_EQ(expected->code(), 0);
  EXPECT_EQ(expected->domain(), vx_frameworkErrorDomain());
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
  const auto missing = objc::sendWithError(cls, "initWithURL:options:error:", error,
                                           ns::URL::fileURLWithPath("/nonexistent/corvix-item"), VXCodeSignatureOptions::defaultOptions());
  EXPECT_TRUE(missing.isNil());
  EXPECT_EQ(error, VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
  EXPECT_TRUE(identical(objc::send(objc::Value(&objc::requireClass("VXCodeSignatureErrors")), "failedToRetrieveCodeSignatureError"),
                        objc::Value(error)));

  ns::ErrorRef none;
  const auto present = objc::sendWithError(cls, "initWithURL:options:error:", none,
                                           ns::URL::fileURLWithPath(std::filesystem::temp_directory_path()),
                                           VXCodeSignatureOptions::defaultOptions());
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(objc::send<bool>(present, "isValidSignature"));
  EXPECT_TRUE(objc::send(present, "signatureInfoIdentifier").isNil());
}

TEST(VXCodeSignatureDeathTests, ThePlainInitializerIsNotAvailable) {
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXCodeSignature")), "init"),
               "VXCodeSignature: init\\(\\) has not been implemented");
}

}  // namespace
