/*
 * Checks the signature queries on two kinds of temporary bundle: unsigned ones whose folder
 * exists, and one whose folder has gone. The first kind yields a signature object marked invalid,
 * the second yields an error and no object. Both are tried from C++ and through selectors.
 */
#include "CorvixNativeUI/Core/Bundles/BundleCodeSignatureAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryBundle.h"

namespace {

TEST(BundleCodeSignatureAdditionsTests, AnUnsignedBundleHasAnInvalidSignatureAndNoSigningIdentifier) {
  // Only the first bundle gets an identifier, which decides the two match results below.
  const TemporaryBundle withIdentifier("Signed.app"), withoutIdentifier("Anonymous.app");
  withIdentifier.writeInfo({{"CFBundleIdentifier", "<string>com.example.app</string>"}});
  for (const auto* app : {&withIdentifier, &withoutIdentifier}) {
    const auto signature = vx_codeSignature(*app->bundle());
    ASSERT_NE(signature, nullptr);
    EXPECT_FALSE(signature->isValidSignature());
    EXPECT_EQ(signature->url()->path(), app->bundle()->bundlePath().string());
    EXPECT_EQ(vx_codeSignatureBundleIdentifier(*app->bundle()), std::nullopt);
  }
  // Neither bundle has a signing identifier. The one with a bundle identifier therefore fails to
  // match, while the one without matches because both sides are absent.
  EXPECT_FALSE(vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(*withIdentifier.bundle()));
  EXPECT_TRUE(vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(*withoutIdentifier.bundle()));
  const objc::Value value(withIdentifier.bundle());
  EXPECT_FALSE(objc::send<bool>(value, "vx_codeSignatureBundleIdenfierMatchesBundleIdentifier"));
  EXPECT_TRUE(objc::send(value, "vx_codeSignatureBundleIdentifier").isNil());
  EXPECT_FALSE(objc::send<bool>(objc::send(value, "vx_codeSignature"), "isValidSignature"));
}

TEST(BundleCodeSignatureAdditionsTests, ABundleWhoseFolderIsGoneHasNoSignature) {
  objc::Ref<ns::Bundle> bundle;
  {
    // The bundle object outlives this scope, but the folder it points to does not.
    const TemporaryBundle app;
    bundle = app.bundle();
  }
  const auto signature = vx_codeSignatureWithOptions(*bundle, VXCodeSignatureOptions::defaultOptions());
  ASSERT_FALSE(signature.has_value());
  EXPECT_EQ(signature.error(), VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
  EXPECT_EQ(vx_codeSignature(*bundle), nullptr);
  // Neither identifier is present here either, so the match holds even without a signature.
  EXPECT_TRUE(vx_codeSignatureBundleIdenfierMatchesBundleIdentifier(*bundle));

  ns::ErrorRef error;
  // Through the runtime a failure shows as a nil result with the error placed in the out argument.
  EXPECT_TRUE(objc::sendWithError(objc::Value(bundle), "vx_codeSignatureWithOptions:error:", error,
                                  VXCodeSignatureOptions::defaultOptions())
                  .isNil());
  EXPECT_EQ(error, VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
}

}  // namespace
