/*
 * Drives a colour picker button in a window, from its set-up to the pixels it draws. The fixture
 * gives the button two palettes and a recording delegate; open() shows the popover and returns its
 * grid, and click() sends the grid real mouse events, so a pick travels from grid to picker to
 * button to delegate. Selections set from code change the swatch and the grid but must leave the
 * delegate's record empty. EXPECT_EQ on two Refs compares object identity, so isEqual: is used
 * where an equal but distinct colour will do.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerButton.h"

#include <gtest/gtest.h>

#include <array>

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewController.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using B = VXColorPickerButton;
using Selection = Ref<VXColorPickerSelection>;

// Keeps the reported selections in order, so a test can check both what was told and that nothing
// was.
class RecordingButtonDelegate final : public objc::Object, public VXColorPickerButtonDelegate {
 public:
  void colorPickerButtonDidChangeSelection(const Ref<B>&, const Selection& selection) override {
    selections.push_back(selection);
  }
  std::vector<Selection> selections;
};

class VXColorPickerButtonTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // Virtual time lets open() run the picker's deferred reload without waiting.
    ns::Clock::shared().useVirtualTime(true);
    red_->setDarkColor(darkRed_);
    basic_->addColor(red_);
    basic_->addColor(VXColor::make("Green", ns::Color::makeSRGB(0, 1, 0, 1)));
    terminal_->addColor(terminalCyan_);
    palettes_->addColorPalette(basic_);
    palettes_->addColorPalette(terminal_);
    window_->contentView()->addSubview(button_);
    // The delegate is set before any test body runs, so a selection reported by mistake in any
    // test would be recorded.
    button_->setDelegate(delegate_);
  }
  void TearDown() override {
    // Asking first keeps the teardown from creating a colour panel just to hide it.
    if (ns::ColorPanel::sharedExists()) ns::ColorPanel::shared()->orderOut();
    // The clock is shared, so virtual time would otherwise leak into the next test.
    ns::Clock::shared().reset();
  }
  // Opens the popover and lets the grid settle.
  Ref<VXColorPickerCollectionView> open() {
    button_->buttonDidClick(objc::Value(button_));
    const auto grid = button_->colorPickerViewController()->collectionView();
    // Laid out twice: the first pass places the initial cells, then the clock moves on by exactly
    // the reload delay, and the second pass places the cells again so that click() finds valid
    // frames.
    grid->layoutItems();
    ns::Clock::shared().advance(VXColorPickerViewController::deferredReloadDelay);
    grid->layoutItems();
    return grid;
  }
  // Presses and releases at the middle of one cell. The grid must already be laid out and in the
  // popover's window, because the frame is converted to that window's coordinates. Section 0 holds
  // the automatic and inherited items, section 1 the Basic palette and section 2 the custom
  // colour.
  void click(const Ref<VXColorPickerCollectionView>& grid, std::int64_t item, std::int64_t section) {
    const auto frame = grid->frameForItemAtIndexPath(ns::IndexPath::make(item, section));
    for (const auto& [selector, type] : {std::pair{"mouseDown:", ns::Event::Type::leftMouseDown},
                                         std::pair{"mouseUp:", ns::Event::Type::leftMouseUp}}) {
      ns::Event::Fields fields;
      fields.type = type;
      fields.window = grid->window();
      fields.locationInWindow = grid->convertPointToView({frame.midX(), frame.midY()}, nullptr);
      fields.clickCount = 1;
      // Sent by selector, so the registered Objective-C methods are exercised and not just the C++
      // ones.
      objc::send(objc::Value(grid), selector, ns::Event::make(std::move(fields)));
    }
  }
  Ref<ns::Color> swatch() const { return button_->colorView()->color(); }

  // Members are built in the order declared: cyan_ must come before terminalCyan_, and palettes_
  // before button_. The button receives the collection while it is still empty; SetUp() fills it
  // before the first open().
  UserDriver driver_;
  Ref<ns::Color> darkRed_ = ns::Color::makeSRGB(0.5, 0, 0, 1);
  Ref<ns::Color> cyan_ = ns::Color::makeSRGB(0, 1, 1, 1);
  Ref<ns::Color> blue_ = ns::Color::makeSRGB(0, 0, 1, 1);
  Ref<VXColor> red_ = VXColor::make("Red", ns::Color::red());
  Ref<VXColor> terminalCyan_ = VXColor::make("Cyan", cyan_);
  Ref<VXColorPalette> basic_ = VXColorPalette::make("Basic");
  // The grid leaves this palette out, so its cyan can be selected from code but has no cell to
  // click.
  Ref<VXColorPalette> terminal_ = VXColorPalette::make("Terminal", false, true);
  Ref<VXColorPaletteCollection> palettes_ = VXColorPaletteCollection::make();
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
  Ref<B> button_ = B::make({20, 20, 30, 30}, palettes_);
  Ref<RecordingButtonDelegate> delegate_ = std::make_shared<RecordingButtonDelegate>();
};

TEST_F(VXColorPickerButtonTests, SetUpMakesAnAccessoryCellTargetingTheButtonThatRefusesFirstResponder) {
  // Checked by runtime class name, since the accessory cell's header cannot be included together
  // with the grid's.
  EXPECT_TRUE(objc::send<bool>(objc::Value(button_->cell()), "isKindOfClass:",
                               objc::Value(&objc::requireClass("VXTextFieldAccessoryButtonCell"))));
  EXPECT_EQ(button_->target(), button_);
  EXPECT_EQ(button_->action(), "buttonDidClick:");
  EXPECT_TRUE(button_->refusesFirstResponder());
  EXPECT_EQ(button_->preferredPopoverEdge(), 2u);
  EXPECT_TRUE(swatch()->isEqual(objc::Value(ns::Color::system("systemRedColor"))));
  EXPECT_EQ(button_->colorPalettes(), palettes_);
  // Null does not stick: the getter must still return a collection afterwards.
  button_->setColorPalettes(nullptr);
  EXPECT_TRUE(button_->colorPalettes());
}

// The picker is created only on the first opening. Until then the button holds the settings itself
// and hands them over when the picker is made; later changes must reach the existing picker at
// once.
TEST_F(VXColorPickerButtonTests, SettingsReadBackBeforeThePickerExistsAndAreForwardedAfterwards) {
  const auto grey = ns::Color::makeWhite(0.5, 1);
  button_->setIsInheritedColorEnabled(false);
  button_->setAutomaticColor(grey);
  button_->setLocalizedTextAutomatic("Auto");
  button_->setLocalizedTextCustomColor("Own");
  EXPECT_FALSE(button_->isInheritedColorEnabled());
  EXPECT_EQ(button_->automaticColor(), grey);
  EXPECT_EQ(button_->localizedTextAutomatic(), "Auto");
  EXPECT_FALSE(button_->colorPickerViewController());

  open();
  const auto& picker = button_->colorPickerViewController();
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->isInheritedColorEnabled());
  EXPECT_EQ(picker->automaticColor(), grey);
  EXPECT_EQ(picker->localizedTextAutomatic(), "Auto");
  EXPECT_EQ(picker->localizedTextCustomColor(), "Own");
  EXPECT_EQ(button_->colorPickerPopover()->behavior(), ns::Popover::Behavior::semitransient);
  EXPECT_EQ(button_->colorPickerPopover()->contentSize().height, 207);

  // Turning the inherited colour on while the popover is open must resize it: 207 + 20 = 227
  // points high.
  button_->setIsInheritedColorEnabled(true);
  EXPECT_TRUE(picker->isInheritedColorEnabled());
  EXPECT_EQ(button_->colorPickerPopover()->contentSize().height, 227);
  button_->setCustomColor(blue_);
  EXPECT_EQ(picker->customColor(), blue_);
  // A nil inherited colour sent from Objective-C raises, and the default black must survive the
  // failed call.
  EXPECT_THROW(objc::send(objc::Value(button_), "setInheritedColor:", objc::Value()), ns::Exception);
  EXPECT_EQ(button_->inheritedColor(), ns::Color::black());
}

TEST_F(VXColorPickerButtonTests, PicksReachTheDelegateAndCloseThePopoverExceptTheCustomOne) {
  const auto grid = open();
  const auto& popover = button_->colorPickerPopover();
  ASSERT_TRUE(popover->isShown());
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxX);
  // Item 0 of section 1 is the first Basic colour, red_. The pick must update the swatch, tell the
  // delegate and close the popover.
  click(grid, 0, 1);
  ASSERT_EQ(delegate_->selections.size(), 1u);
  EXPECT_EQ(delegate_->selections[0]->colorPaletteColor(), red_);
  EXPECT_EQ(swatch(), ns::Color::red());
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(button_->selectedColor(), ns::Color::red());
  // Context 1 yields the dark variant of red_, while selectedColor() yields its plain colour.
  EXPECT_EQ(button_->selectedColorMatchingColorContext(1), darkRed_);

  // The grid from the first opening is used again, so the picker has to outlive the closing of its
  // popover.
  button_->buttonDidClick(objc::Value(button_));
  click(grid, 0, 2);
  ASSERT_EQ(delegate_->selections.size(), 2u);
  EXPECT_EQ(delegate_->selections[1]->selectionType(), VXColorPickerSelectionType::custom);
  // A custom pick leaves the popover open, unlike the others, so it is closed by hand before the
  // next step.
  EXPECT_TRUE(popover->isShown());
  popover->close();

  // Without a delegate the swatch still follows and the popover closes.
  button_->setDelegate(nullptr);
  button_->buttonDidClick(objc::Value(button_));
  click(grid, 1, 0);
  // The inherited selection carries no colour of its own: the swatch shows the button's inherited
  // colour, black by default, while selectedColor() is null.
  EXPECT_EQ(swatch(), ns::Color::black());
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(button_->selection(), VXColorPickerSelection::inheritColorSelection());
  EXPECT_FALSE(button_->selectedColor());
}

// The swatch holds one resolved colour that must be worked out again whenever the selection or the
// appearance changes. No selection gives system red, the automatic one black in light and white in
// dark, and a palette colour its variant for the appearance.
TEST_F(VXColorPickerButtonTests, TheSwatchShowsTheSelectionForTheAppearance) {
  button_->setSelection(nullptr);
  EXPECT_TRUE(swatch()->isEqual(objc::Value(ns::Color::system("systemRedColor"))));
  button_->setSelection(VXColorPickerSelection::automaticColorSelection());
  EXPECT_EQ(swatch(), ns::Color::black());
  button_->setAppearance(ns::Appearance::darkAqua());
  // Called directly, so the check does not depend on when setAppearance() delivers the change.
  button_->viewDidChangeEffectiveAppearance();
  EXPECT_EQ(swatch(), ns::Color::white());
  button_->setSelection(VXColorPickerSelection::selectionWithColor(red_, basic_));
  EXPECT_EQ(swatch(), darkRed_);
  // The button resolves the dark variant itself and passes only the result, so the colour view has
  // no dark colour of its own.
  EXPECT_FALSE(button_->colorView()->darkColor());
  button_->setAppearance(ns::Appearance::aqua());
  button_->viewDidChangeEffectiveAppearance();
  EXPECT_EQ(swatch(), ns::Color::red());
  EXPECT_TRUE(delegate_->selections.empty());
}

TEST_F(VXColorPickerButtonTests, MatchingFindsAPaletteColourOrFallsBackToACustomOne) {
  const auto odd = ns::Color::makeSRGB(0.3, 0.2, 0.1, 1);
  // Without the fallback a miss returns false and leaves the selection as it was, here null. With
  // it, the same colour becomes a custom selection and the call returns true.
  EXPECT_FALSE(button_->selectMatchingColorPaletteColor(odd, std::nullopt, false));
  EXPECT_FALSE(button_->selection());
  EXPECT_TRUE(button_->selectMatchingColorPaletteColor(odd, std::nullopt, true));
  EXPECT_EQ(button_->selectedColor(), odd);
  // In the dark context the search compares dark variants, so darkRed_ leads back to red_.
  EXPECT_TRUE(button_->selectMatchingColorPaletteColor(darkRed_, VXColorContext::dark, false));
  EXPECT_EQ(button_->selection()->colorPaletteColor(), red_);
  // Context 7 arrives as a raw integer. The fallback is off, so true can only mean that a palette
  // colour matched.
  EXPECT_TRUE(objc::send<bool>(objc::Value(button_), "selectMatchingColorPaletteColor:matchColorContext:fallBackToCustomColor:",
                               ns::Color::red(), std::uint64_t{7}, false));
  EXPECT_EQ(button_->selection()->colorPaletteColor(), red_);

  // A terminal-only colour: shown on the swatch and returned, but no cell of the grid is selected.
  EXPECT_TRUE(button_->selectMatchingColorPaletteColor(cyan_, std::nullopt, false));
  EXPECT_EQ(button_->selection()->colorPaletteColor(), terminalCyan_);
  EXPECT_EQ(swatch(), cyan_);
  const auto grid = open();
  EXPECT_TRUE(grid->selectedIndexPaths().empty());
  // Opening the picker with no cell to select must not clear or replace the button's selection.
  EXPECT_EQ(button_->selection()->colorPaletteColor(), terminalCyan_);
  EXPECT_TRUE(delegate_->selections.empty());
  // A null colour raises even when the fallback is on.
  EXPECT_THROW(button_->selectMatchingColorPaletteColor(nullptr, std::nullopt, true), ns::Exception);
}

// After a pick the grid has a selected cell of its own. A selection set later must win over it:
// cyan has no cell, so the grid's selection is cleared while the button still reports cyan, and
// setting red_ selects a cell again.
TEST_F(VXColorPickerButtonTests, ASelectionSetAfterAPickOverridesItEvenWhenTheGridCannotShowIt) {
  const auto grid = open();
  click(grid, 1, 1);
  ASSERT_EQ(button_->selection()->colorPaletteColor(), basic_->colorAtIndex(1));
  button_->setSelection(VXColorPickerSelection::selectionWithColor(terminalCyan_, terminal_));
  EXPECT_TRUE(grid->selectedIndexPaths().empty());
  EXPECT_EQ(button_->selection()->colorPaletteColor(), terminalCyan_);
  EXPECT_EQ(button_->selectedColor(), cyan_);
  EXPECT_EQ(swatch(), cyan_);
  button_->setSelection(VXColorPickerSelection::selectionWithColor(red_, basic_));
  EXPECT_EQ(grid->selectedIndexPaths().size(), 1u);
  EXPECT_EQ(button_->selection()->colorPaletteColor(), red_);
}

TEST_F(VXColorPickerButtonTests, HidingOrAWindowlessOrDisabledButtonKeepsThePopoverClosed) {
  open();
  ASSERT_TRUE(button_->colorPickerPopover()->isShown());
  button_->setHidden(true);
  EXPECT_FALSE(button_->colorPickerPopover()->isShown());
  // Shown again first, so that being disabled is the only thing left to keep the popover closed.
  button_->setHidden(false);
  button_->setEnabled(false);
  button_->buttonDidClick(objc::Value(button_));
  EXPECT_FALSE(button_->colorPickerPopover()->isShown());
  const auto loose = B::make({0, 0, 30, 30});
  loose->buttonDidClick(objc::Value(loose));
  // Without a window the click stops before a popover is even created.
  EXPECT_FALSE(loose->colorPickerPopover());
}

// The view drawn and passed through PNG; rows count from the top of the unflipped view.
Ref<ns::BitmapImageRep> screenshot(const Ref<ns::View>& view) {
  // The result is null if the view gives no bitmap or the PNG cannot be encoded, so callers assert
  // it before reading pixels.
  const auto bitmap = view->bitmapImageRepForCachingDisplayInRect(view->bounds());
  if (!bitmap) return nullptr;
  view->cacheDisplayInRect(view->bounds(), *bitmap);
  const auto png = bitmap->pngData();
  return png ? ns::BitmapImageRep::imageRepWithData(*png) : nullptr;
}

// Maps a point of the view to a pixel. For a 30-point view drawn 60 pixels wide the scale is 2, so
// (15, 5) reads column 30 and row (30 - 5) * 2 = 50. The point's y must be above 0, as 0 would
// give the row after the last.
ns::RGBAPixel pixel(const ns::BitmapImageRep& bitmap, const ns::View& view, ns::Point point) {
  const double scale = double(bitmap.pixelsWide()) / view.bounds().size.width;
  return bitmap.pixelAt(std::int64_t(point.x * scale), std::int64_t((view.bounds().size.height - point.y) * scale));
}

// An opaque pixel near the colour.
void expectNear(const ns::RGBAPixel& pixel, std::array<int, 3> expected, const std::string& what) {
  // Each channel may differ by up to 12 of 255, but the alpha must match exactly.
  EXPECT_NEAR(pixel.red, expected[0], 12) << what;
  EXPECT_NEAR(pixel.green, expected[1], 12) << what;
  EXPECT_NEAR(pixel.blue, expected[2], 12) << what;
  EXPECT_EQ(pixel.alpha, 255) << what;
}

// One PNG of the open grid per appearance: each cell drawn anew for it. Points on a cell's middle
// row: its fill, its swatch's ring (1.5 points inside the 14-point swatch) and the cell's own ring
// (2.5 points inside the 20-point cell), which shows only while the cell is selected.
TEST_F(VXColorPickerButtonTests, ScreenshotsShowTheFillsAndRingsAtTheirFramesInEachAppearance) {
  button_->setAppearance(ns::Appearance::aqua());
  button_->setSelection(VXColorPickerSelection::selectionWithColor(red_, basic_));
  const auto shot = screenshot(button_);
  ASSERT_TRUE(shot);
  expectNear(pixel(*shot, *button_, {15, 15}), {255, 0, 0}, "the button's swatch is red");

  const auto grid = open();
  const auto& content = button_->colorPickerViewController()->view();
  const auto redCell = ns::IndexPath::make(0, 1), greenCell = ns::IndexPath::make(1, 1);
  // Reads a pixel on the middle row of a cell, a given distance from its left edge. The frame is
  // in the grid's coordinates and the picture shows the content view, hence the conversion.
  const auto at = [&](const ns::BitmapImageRep& picture, const Ref<ns::IndexPath>& path, double fromLeft) {
    const auto frame = grid->frameForItemAtIndexPath(path);
    return pixel(picture, *content, grid->convertPointToView({frame.minX() + fromLeft, frame.midY()}, content));
  };
  struct Case {
    const char* name;
    Ref<ns::Appearance> appearance;
    std::array<int, 3> selectionRing, redFill, redSwatchRing, hoverRing;
  };
  // The dark fill is 0.5 * 255, rounded to 128. The red swatch's ring is about 0.65 of its fill:
  // 166 of 255 and 83 of 128. The hover ring matches a 60% layer over green, black in light (255 *
  // 0.4 = 102) and white in dark (255 * 0.6 = 153).
  const Case cases[] = {
      {"light", ns::Appearance::aqua(), {0, 0, 0}, {255, 0, 0}, {166, 0, 0}, {0, 102, 0}},
      {"dark", ns::Appearance::darkAqua(), {255, 255, 255}, {128, 0, 0}, {83, 0, 0}, {153, 255, 153}},
  };
  for (const auto& c : cases) {
    content->setAppearance(c.appearance);
    // The appearance change reloads the grid, so the cells have to be laid out before their items
    // are fetched. The red cell must still be selected after that reload.
    grid->layoutItems();
    ASSERT_EQ(grid->selectedIndexPaths().size(), 1u) << c.name;
    const auto green = std::dynamic_pointer_cast<VXColorPickerViewItem>(grid->itemAtIndexPath(greenCell));
    ASSERT_TRUE(green && green->colorView()) << c.name;
    // The hover is set anew in each round, after the layout and before the picture, because the
    // cells were reloaded.
    green->colorView()->mouseEntered(nullptr);
    const auto picture = screenshot(content);
    ASSERT_TRUE(picture) << c.name;
    const std::string name = c.name;
    // The cell's ring covers 0 to 2.5 points, so 1.25 is its middle. The 14-point swatch starts at
    // (20 - 14) / 2 = 3 and its ring ends at 4.5, so 3.6 falls inside that ring, and 10 is the
    // centre of the fill.
    expectNear(at(*picture, redCell, 1.25), c.selectionRing, name + ": the selected cell's ring");
    expectNear(at(*picture, redCell, 3.6), c.redSwatchRing, name + ": the red swatch's own ring, its shade");
    expectNear(at(*picture, redCell, 10), c.redFill, name + ": the red fill");
    expectNear(at(*picture, greenCell, 3.6), c.hoverRing, name + ": the hovered swatch's ring over its fill");
    expectNear(at(*picture, greenCell, 10), {0, 255, 0}, name + ": the green fill");
    EXPECT_NE(at(*picture, greenCell, 1.25).alpha, 255) << name << ": no ring round a cell not selected";
  }
}

}  // namespace
