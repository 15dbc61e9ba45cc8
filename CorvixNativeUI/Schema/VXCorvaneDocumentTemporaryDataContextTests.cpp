/*
 * Checks the temporary context from both sides: natively, where shared() and make() differ only in
 * the reason, and through the runtime class that foreign code looks up.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentTemporaryDataContext.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"
#include "Platform/ObjC/vx_bridge.h"

namespace {

TEST(VXCorvaneDocumentTemporaryDataContextTests, TheSharedContextHasNoReasonAndNoData) {
  const auto& shared = VXCorvaneDocumentTemporaryDataContext::shared();
  // Comparing addresses shows that both calls return the same static reference, not merely equal
  // contexts.
  EXPECT_EQ(&shared, &VXCorvaneDocumentTemporaryDataContext::shared());
  EXPECT_EQ(shared->type(), VXCorvaneDocumentDataContextType::temporary());
  EXPECT_EQ(shared->localizedReason(), "");
  EXPECT_TRUE(shared->data().isNil());

  // A context with a reason of its own still has the shared one's type and nil data.
  const auto made = VXCorvaneDocumentTemporaryDataContext::make("Preview the document");
  EXPECT_EQ(made->type(), VXCorvaneDocumentDataContextType::temporary());
  EXPECT_EQ(made->localizedReason(), "Preview the document");
  EXPECT_TRUE(made->data().isNil());
}

TEST(VXCorvaneDocumentTemporaryDataContextTests, TheRuntimeClassOffersNoInitializer) {
  vx_value* cls = vx_class("VXCorvaneDocumentTemporaryDataContext");
  ASSERT_EQ(vx_kind_of(cls), VX_CLASS);
  EXPECT_TRUE(vx_conforms(cls, "VXDataContext"));
  // Foreign code is offered no way to make a context with a reason.
  EXPECT_FALSE(vx_responds(cls, "initWithLocalizedReason:"));
  vx_release(cls);
}

}  // namespace
