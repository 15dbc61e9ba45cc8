/*
 * Checks the swatch by reading back its layer, then the button that carries a swatch, then the
 * rule for selection ring colours. The fixture places a green 20 by 20 swatch at (10, 10) in a
 * window, so that setting the window's appearance reaches the swatch as it would in use. Hover is
 * produced either by calling the mouse handlers directly or by moving a simulated mouse. Calls
 * made with objc::send() also check that the selector is registered.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorView.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorButton.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerUtils.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/ColorShading.h"
#include "Platform/AppKit/Layer.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// Two nil colours do not count as the same, so a colour that was never set fails the test.
bool same(const Ref<ns::Color>& a, const Ref<ns::Color>& b) { return a && b && a->isEqual(objc::Value(b)); }

class VXColorViewTests : public ::testing::Test {
 protected:
  // The swatch must be in the window to follow its appearance. Green replaces the default red, so
  // a fill left at the default shows up.
  void SetUp() override {
    window_->contentView()->addSubview(swatch_);
    swatch_->setColor(green_);
  }
  Ref<ns::Color> border() const { return swatch_->layer()->borderColor(); }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 100, 100});
  Ref<VXColorView> swatch_ = VXColorView::make({10, 10, 20, 20});
  Ref<ns::Color> green_ = ns::Color::makeSRGB(0, 0.8, 0.2, 1);
};

// One swatch runs through all the cases, and each case sets all five inputs, so nothing carries
// over from the case before.
TEST_F(VXColorViewTests, TheBorderTellsDisabledSelectedHoveredAndPlainApartInLightAndDark) {
  struct Case {
    const char* what;
    bool enabled, selected, selectionHighlighting, inside, highlighting;
    // 0 clear, 1 the contrast colour, 2 the contrast colour at 0.6, 3 the shade
    int border;
  };
  // The fourth case shows the fall-through: selection does not highlight, so hover decides and the
  // border is the contrast colour at 0.6.
  const Case cases[] = {
      {"disabled and selected under the mouse", false, true, true, true, true, 0},
      {"selection over hover", true, true, true, true, true, 1},
      {"hover", true, false, true, true, true, 2},
      {"selected without selection highlighting, hovered", true, true, false, true, true, 2},
      {"selected without selection highlighting", true, true, false, false, true, 3},
      {"hovered without highlighting", true, false, false, true, false, 3},
  };
  for (const bool dark : {false, true}) {
    window_->setAppearance(dark ? ns::Appearance::darkAqua() : ns::Appearance::aqua());
    const auto& contrast = dark ? ns::Color::white() : ns::Color::black();
    // Indexed by Case::border. The shade is that of green in both appearances, because no dark
    // colour is set.
    const Ref<ns::Color> expected[] = {ns::Color::clear(), contrast, contrast->withAlphaComponent(0.6),
                                       ns::shadowWithLevel(*green_, 0.35)};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (dark ? ", dark" : ", light"));
      swatch_->setIsEnabled(c.enabled);
      swatch_->setIsSelected(c.selected);
      swatch_->setEnableSelectionHighlighting(c.selectionHighlighting);
      swatch_->setEnableHighlighting(c.highlighting);
      // The mouse comes last: setIsEnabled() may overwrite the hover flag from the real mouse
      // position if the previous case left highlighting on. The handlers ignore their event, so
      // null will do.
      if (c.inside)
        swatch_->mouseEntered(nullptr);
      else
        swatch_->mouseExited(nullptr);
      EXPECT_TRUE(same(border(), expected[c.border])) << border()->description();
    }
  }
}

// Only the window's appearance is switched; the swatch has to repaint itself through
// viewDidChangeEffectiveAppearance().
TEST_F(VXColorViewTests, TheFillFollowsTheAppearanceWithoutACallFromTheOwner) {
  const auto navy = ns::Color::makeSRGB(0, 0, 0.4, 1);
  EXPECT_TRUE(same(swatch_->layer()->backgroundColor(), green_));
  window_->setAppearance(ns::Appearance::darkAqua());
  EXPECT_TRUE(same(swatch_->layer()->backgroundColor(), green_)) << "no dark colour: the colour";
  swatch_->setDarkColor(navy);
  EXPECT_TRUE(same(swatch_->layer()->backgroundColor(), navy));
  // The border follows the dark colour as well, since updateColor() ends by repainting it.
  EXPECT_TRUE(same(border(), ns::shadowWithLevel(*navy, 0.35)));
  window_->setAppearance(ns::Appearance::aqua());
  EXPECT_TRUE(same(swatch_->layer()->backgroundColor(), green_));
  EXPECT_TRUE(same(border(), ns::shadowWithLevel(*green_, 0.35)));

  // The nil check comes before the assignment, so green survives the exception.
  EXPECT_THROW(swatch_->setColor(nullptr), ns::Exception);
  EXPECT_TRUE(same(swatch_->color(), green_));
}

TEST_F(VXColorViewTests, ASquareSwatchIsRoundAtEverySize) {
  // (20 + 0.5) * 0.5 = 10.25, and after the resize (30 + 0.5) * 0.5 = 15.25.
  EXPECT_EQ(swatch_->layer()->cornerRadius(), 10.25);
  EXPECT_EQ(swatch_->layer()->borderWidth(), 1.5);
  // Nothing but the frame is set: the radius has to follow through didChangeFrameSize().
  objc::send(objc::Value(swatch_), "setFrame:", ns::Rect{10, 10, 30, 30});
  EXPECT_EQ(swatch_->layer()->cornerRadius(), 15.25);
  EXPECT_TRUE(same(VXColorView::make()->color(), ns::Color::red()));
}

TEST_F(VXColorViewTests, HoverTrackingExistsOnlyWithHighlightingAndStartsFromTheMouse) {
  // Highlighting is off by default, so the update returns before it makes an area.
  swatch_->updateTrackingAreas();
  EXPECT_EQ(swatch_->trackingArea(), nullptr);
  driver_.moveMouseInto(swatch_);
  EXPECT_FALSE(swatch_->isMouseInside()) << "no area, no hover";

  // The point (15, 15) in the window is (5, 5) in the swatch, well inside its 20 by 20 bounds.
  driver_.moveMouseTo(window_, {15, 15});
  swatch_->setEnableHighlighting(true);
  // setEnableHighlighting() repaints the border but makes no area, so the update is asked for
  // here.
  swatch_->updateTrackingAreas();
  ASSERT_TRUE(swatch_->trackingArea());
  // The four flags of trackingOptions combined: 0x01, 0x02, 0x20 and 0x80.
  EXPECT_EQ(swatch_->trackingArea()->options(), 0xA3u);
  // The area is given in the swatch's own coordinates, hence the origin (0, 0) and not (10, 10).
  EXPECT_EQ(swatch_->trackingArea()->rect(), (ns::Rect{0, 0, 20, 20}));
  EXPECT_TRUE(swatch_->isMouseInside()) << "the mouse was already over it";
  EXPECT_TRUE(same(border(), ns::Color::black()->withAlphaComponent(0.6)));
  driver_.moveMouseOut(swatch_);
  EXPECT_FALSE(swatch_->isMouseInside());

  swatch_->mouseEntered(nullptr);
  swatch_->setIsSelected(true);
  objc::send(objc::Value(swatch_), "prepareForReuse");
  EXPECT_FALSE(swatch_->isMouseInside());
  EXPECT_FALSE(swatch_->isSelected());

  // This swatch has no window; the fallback point lies on the corner of its bounds, which counts
  // as inside.
  const auto loose = VXColorView::make({0, 0, 20, 20});
  loose->setEnableHighlighting(true);
  loose->updateTrackingAreas();
  EXPECT_TRUE(loose->isMouseInside()) << "outside a window the point (0, 0) is tested";
}

TEST_F(VXColorViewTests, TheSwatchIsKnownByItsFrameworkNameAndLoadsFromAnArchive) {
  const auto cls = objc::Value(objc::getClass("CorvixNativeUI.VXColorView"));
  // A nil coder is refused before anything is read, so the result is nil.
  EXPECT_TRUE(objc::send(cls, "initWithCoder:", objc::Value()).isNil());
  const auto made = objc::send<Ref<VXColorView>>(cls, "initWithFrame:", ns::Rect{0, 0, 20, 20});
  ASSERT_TRUE(made && made->layer());
  EXPECT_EQ(made->layer()->cornerRadius(), 10.25);
}

// A button 28 wide with an inset of 4 on each side leaves 28 - 2 * 4 = 20 for the swatch.
TEST(VXColorButtonTests, TheButtonCarriesOneInsetSwatchThatFollowsItsState) {
  UserDriver driver;
  const auto button = VXColorButton::make({0, 0, 28, 28});
  const auto swatch = button->colorView();
  ASSERT_TRUE(swatch);
  EXPECT_EQ(swatch->frame(), (ns::Rect{4, 4, 20, 20}));
  // All six sizing flags together: 1 + 2 + 4 + 8 + 16 + 32 = 63.
  EXPECT_EQ(swatch->autoresizingMask(), 63u);
  EXPECT_TRUE(same(swatch->color(), ns::Color::system("systemRedColor")));
  // Running the set-up again must neither add a second swatch nor replace the first.
  objc::send(objc::Value(button), "commonAfterInit");
  EXPECT_EQ(button->subviews().size(), 1u);
  EXPECT_EQ(button->colorView(), swatch);

  struct Case {
    bool bordered, enabled, highlights;
    double alpha;
  };
  // The swatch highlights only when the button is enabled and has no border, while its opacity
  // depends on enabling alone.
  for (const auto& c : {Case{false, true, true, 1.0}, Case{false, false, false, 0.35}, Case{true, true, false, 1.0},
                        Case{true, false, false, 0.35}}) {
    SCOPED_TRACE(testing::Message() << "bordered " << c.bordered << ", enabled " << c.enabled);
    objc::send(objc::Value(button), "setBordered:", c.bordered);
    objc::send(objc::Value(button), "setEnabled:", c.enabled);
    EXPECT_EQ(objc::send<bool>(objc::Value(button), "isBordered"), c.bordered);
    EXPECT_EQ(swatch->enableHighlighting(), c.highlights);
    EXPECT_EQ(swatch->enableSelectionHighlighting(), c.highlights);
    EXPECT_EQ(swatch->isEnabled(), c.enabled);
    EXPECT_EQ(swatch->alphaValue(), c.alpha);
    // An area exists just when highlighting is on, so the button's changes must also have led to a
    // tracking update.
    EXPECT_EQ(swatch->trackingArea() != nullptr, c.highlights);
  }

  const auto blue = ns::Color::makeSRGB(0, 0, 1, 1);
  objc::send(objc::Value(button), "updateColorViewWithColor:", blue);
  EXPECT_TRUE(same(swatch->color(), blue));
  EXPECT_TRUE(objc::send(objc::Value(objc::getClass("VXColorButton")), "initWithCoder:", objc::Value()).isNil());
}

}  // namespace

namespace {

// A missing appearance counts as a light one and gives black.
TEST(VXColorPickerUtilsTests, SelectionRingsAreWhiteOnDarkAndBlackOtherwise) {
  const auto cls = objc::Value(objc::getClass("CorvixNativeUI.VXColorPickerUtils"));
  const auto ring = [&](const Ref<ns::Appearance>& appearance) {
    return objc::send<Ref<ns::Color>>(cls, "selectionColorForAppearance:", appearance);
  };
  EXPECT_EQ(ring(ns::Appearance::darkAqua()), ns::Color::white());
  EXPECT_EQ(ring(ns::Appearance::aqua()), ns::Color::black());
  EXPECT_EQ(ring(nullptr), ns::Color::black());
}

}  // namespace
