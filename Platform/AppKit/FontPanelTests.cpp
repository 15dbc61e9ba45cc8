/*
 * Checks the font panel and the font manager together, partly through runtime messages and partly
 * through direct calls. A pick on the manager sends changeFont: to its target or along the key
 * window's responder chain, and the receiver answers by asking the manager to convert its own
 * font. Manager and application are shared by the tests, so the fixture resets both after each
 * one.
 */
#include "Platform/AppKit/FontPanel.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/FontManager.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// A responder that takes font changes, as a text view does: it asks the manager for its font.
class FontReceiver final : public Responder {
 public:
  OBJC_OBJECT
  objc::Ref<Font> font = Font::family("DejaVu Sans", false, false, 13);
};

OBJC_CLASS(FontReceiver, "FontPanelTestsReceiver", .superclass = "NSResponder",
           .instanceMethods = {{"changeFont:", [](FontReceiver& r, const objc::Ref<FontManager>& manager) {
                                  // Converting the current font and storing the result lets
                                  // successive picks build on each other.
                                  r.font = manager->convertFont(r.font);
                                }}});

namespace {

class FontPanelTests : public testing::Test {
 protected:
  void TearDown() override {
    // The target goes first, so the empty pick that replaces the test's last one is not delivered
    // to that test's receiver.
    FontManager::shared()->setTarget(nullptr);
    FontManager::shared()->pick({});
    Application::shared()->reset();
  }
};

TEST_F(FontPanelTests, TheManagerMakesTheOnePanelWhenAskedAndItHoldsAnAccessoryView) {
  const auto& manager = FontManager::shared();
  const auto panel = objc::send<objc::Ref<FontPanel>>(objc::Value(manager), "fontPanel:", true);
  ASSERT_TRUE(panel);
  // Asking without creation must give the same panel that the message made.
  EXPECT_EQ(manager->fontPanel(false), panel);
  EXPECT_EQ(panel->level(), Window::floatingLevel);
  ASSERT_TRUE(panel->contentView());
  const auto accessory = View::make({0, 0, 100, 30});
  objc::send(objc::Value(panel), "setAccessoryView:", accessory);
  EXPECT_EQ(accessory->superview(), panel->contentView());
  // Null detaches the view from the content as well as forgetting it.
  panel->setAccessoryView(nullptr);
  EXPECT_FALSE(accessory->superview());
}

TEST_F(FontPanelTests, APickGoesToTheTargetOrAlongTheResponderChainAndConvertsFonts) {
  const auto& manager = FontManager::shared();
  const auto receiver = std::make_shared<FontReceiver>();
  manager->setTarget(receiver);
  manager->pick({.family = std::nullopt, .size = 18});
  EXPECT_EQ(receiver->font->pointSize(), 18);
  EXPECT_EQ(receiver->font->familyName(), "DejaVu Sans");
  // The receiver still holds the 18 points from the previous pick, and a pick without a size must
  // leave them alone.
  manager->pick({.family = "DejaVu Sans Mono", .size = std::nullopt});
  EXPECT_EQ(receiver->font->familyName(), "DejaVu Sans Mono");
  EXPECT_EQ(receiver->font->pointSize(), 18) << "a family change keeps the size";

  manager->setTarget(nullptr);
  const auto window = Window::make({0, 0, 100, 100});
  // The chain starts at the key window, so the window has to become key before the pick.
  window->makeKeyAndOrderFront();
  const auto chained = std::make_shared<FontReceiver>();
  window->setNextResponder(chained);
  manager->pick({.family = std::nullopt, .size = 9});
  EXPECT_EQ(chained->font->pointSize(), 9) << "without a target the change travels the key window's chain";
}

TEST_F(FontPanelTests, SelectionKeepsAFontForNilAndConvertingNilGivesNil) {
  const auto& manager = FontManager::shared();
  const auto font = Font::systemFont(13);
  objc::send(objc::Value(manager), "setSelectedFont:isMultiple:", font, true);
  // A nil font makes the whole call a no-op: the false passed with it must not overwrite the
  // earlier true.
  objc::send(objc::Value(manager), "setSelectedFont:isMultiple:", objc::Value(), false);
  EXPECT_EQ(manager->selectedFont(), font);
  EXPECT_TRUE(manager->isMultiple());
  EXPECT_EQ(manager->convertFont(nullptr), nullptr);
}

}  // namespace
}  // namespace ns
