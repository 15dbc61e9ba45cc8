/*
 * Checks the description and the measured width of fonts, then how the shared font manager passes
 * a font change to its delegate. The delegate tests go from none, to one that cannot take the
 * message, to a recorder that can, and end with one that has been released.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontManagerAdditions.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(NSFontExtensionsTests, DescriptionsNameTheFontAndItsSizeWithAFraction) {
  const auto regular = ns::Font::named("DejaVuSans", 12.5);  // Menlo is not installed here
  ASSERT_TRUE(regular);
  EXPECT_EQ(vx_humanReadableDescription(*regular), regular->displayName() + ", 12.5pt");
  EXPECT_EQ(regular->displayName(), "DejaVu Sans");
  EXPECT_EQ(vx_humanReadableDescription(*ns::Font::named("DejaVuSans", 13)), "DejaVu Sans, 13.0pt");
  // 0.1 has no exact binary form; the shortest text that reads back still shows "0.1" and no long
  // tail of digits.
  EXPECT_EQ(vx_humanReadableDescription(*ns::Font::named("DejaVuSans", 0.1)), "DejaVu Sans, 0.1pt");
}

TEST(NSFontExtensionsTests, TheWidthOfWIsItsMeasuredWidth) {
  const auto font = ns::Font::systemFont(13);
  const double width = vx_widthOfWCharacter(*font);
  EXPECT_GT(width, 5);
  EXPECT_DOUBLE_EQ(width, ns::StringDrawing::size("W", {{"NSFont", objc::Value(font)}}).width);
  // Twice the point size should give about twice the width; 1.9 leaves room for rounding.
  EXPECT_GT(vx_widthOfWCharacter(*ns::Font::systemFont(26)), 1.9 * width);
}

}  // namespace

// A delegate that keeps what it is sent.
class ChangeFontRecorder final : public objc::Object {
 public:
  OBJC_OBJECT
  void changeFont(const objc::Value& sender) { senders.push_back(sender); }
  std::vector<objc::Value> senders;
};

// Registering changeFont: by name is what lets the recorder answer the message; the font used as a
// delegate below has no such method.
OBJC_CLASS(ChangeFontRecorder, "CorvixTestChangeFontRecorder",
           .instanceMethods = {{"changeFont:", &ChangeFontRecorder::changeFont}});

namespace {

TEST(NSFontManagerExtensionsTests, FontChangesReachADelegateThatTakesThem) {
  const auto& manager = ns::FontManager::shared();
  EXPECT_EQ(objc::send(objc::getClass("NSFontManager"), "sharedFontManager").object()->get(), manager.get());
  // The manager is shared by the whole process, so the test first clears the delegate and does not
  // rely on what was set before.
  vx_setDelegate(*manager, objc::Value());
  EXPECT_TRUE(vx_delegate(*manager).isNil());
  EXPECT_FALSE(vx_forwardChangeFontToDelegateIfPossible(*manager));

  const auto deaf = ns::Font::systemFont(10);  // answers no changeFont:
  vx_setDelegate(*manager, objc::Value(deaf));
  EXPECT_FALSE(vx_forwardChangeFontToDelegateIfPossible(*manager));

  // Held by the test for as long as it is needed, because the manager does not keep its delegate
  // alive.
  const auto recorder = std::make_shared<ChangeFontRecorder>();
  objc::send(manager, "setVx_delegate:", objc::Value(recorder));
  EXPECT_EQ(objc::send(manager, "vx_delegate").object()->get(), recorder.get());
  EXPECT_TRUE(objc::send<bool>(manager, "vx_forwardChangeFontToDelegateIfPossible"));
  ASSERT_EQ(recorder->senders.size(), 1u);
  // The sender is the manager itself, so a delegate can ask it for the change.
  EXPECT_EQ(recorder->senders.front().object()->get(), manager.get());

  {
    // The block ends the only strong reference. The delegate then reads as nil without being
    // cleared, and the earlier recorder, though still alive, does not come back.
    auto shortLived = std::make_shared<ChangeFontRecorder>();
    vx_setDelegate(*manager, objc::Value(shortLived));
  }
  EXPECT_TRUE(vx_delegate(*manager).isNil()) << "held weakly";
  EXPECT_FALSE(vx_forwardChangeFontToDelegateIfPossible(*manager));
}

}  // namespace
