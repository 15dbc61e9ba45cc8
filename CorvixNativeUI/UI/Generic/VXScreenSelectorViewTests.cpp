/*
 * Runs the picker in a window against made-up displays and checks the recorded drawing operations,
 * the selection and the outline window. The fixture lists two displays before it makes the picker,
 * because the picker reads the list during setup. Presses need a miniature that was already drawn,
 * so the helpers draw first and derive their points from the recorded strokes. The screen list is
 * shared beyond a single test, so it is reset after each one.
 */
#include "CorvixNativeUI/UI/Generic/VXScreenSelectorView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/CoreGraphics/WindowLevel.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Operation = ns::GraphicsContext::Operation;

// The menu bar is taken off the top: the origin stays and the visible height shrinks, so 1080
// becomes 1055 by default.
Ref<ns::Screen> display(ns::Rect frame, std::uint32_t number, double menuBar = 25) {
  return ns::Screen::make({.frame = frame,
                           .visibleFrame = {frame.minX(), frame.minY(), frame.width(), frame.height() - menuBar},
                           .screenNumber = number});
}

void expectNear(ns::Rect actual, ns::Rect expected) {
  // Expected values are rounded to one decimal, such as 177.8 for 177.78, so the tolerance has to
  // cover that rounding.
  constexpr double tolerance = 0.05;
  EXPECT_NEAR(actual.minX(), expected.minX(), tolerance);
  EXPECT_NEAR(actual.minY(), expected.minY(), tolerance);
  EXPECT_NEAR(actual.width(), expected.width(), tolerance);
  EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

bool finite(ns::Rect r) {
  return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

class VXScreenSelectorViewTests : public ::testing::Test {
 protected:
  void SetUp() override {
    ns::Screen::setScreens({left_, right_});
    // Made once the displays are listed: it knows those attached when it is made.
    picker_ = VXScreenSelectorView::make({0, 0, 300, 100});
    window_->contentView()->addSubview(picker_);
    window_->makeKeyAndOrderFront();
    // Starts inactive, so that the press test can tell whether showing the outline activates the
    // application.
    ns::Application::shared()->deactivate();
  }
  void TearDown() override { ns::Screen::resetScreens(); }

  // The miniature drawn now: its operations, in the image's coordinates.
  std::vector<Operation> drawn() {
    // Forces a drawing now, so the operations reflect the current selection and screen list. No
    // image gives an empty list.
    picker_->display();
    const auto image = picker_->imageView()->image();
    if (!image || !image->recordedDrawing()) return {};
    return image->recordedDrawing()->operations();
  }
  // The outline stroke of the display at that position of the screen list.
  Operation outlineOf(std::size_t position) {
    std::vector<Operation> outlines;
    for (const auto& op : drawn())
      if (op.kind == "strokePath") outlines.push_back(op);
    // The first display's menu-bar strip comes before its outline.
    return outlines.at(position + 1);
  }
  // A point of the window inside the miniature of that display.
  ns::Point insideMiniatureOf(std::size_t position) {
    drawn();
    // The stroke's path is inset equally on all sides, so its centre is also the centre of the
    // miniature.
    const auto& op = outlineOf(position);
    return picker_->imageView()->convertPointToView({op.rect.midX(), op.rect.midY()}, nullptr);
  }

  UserDriver driver_;
  Ref<ns::Screen> left_ = display({0, 0, 1920, 1080}, 1);
  // Begins where the left display ends, so together they span 3200 by 1080.
  Ref<ns::Screen> right_ = display({1920, 0, 1280, 1024}, 2);
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 300, 100});
  Ref<VXScreenSelectorView> picker_;
};

TEST_F(VXScreenSelectorViewTests, ANewPickerHasNoSelectionAndItsImageViewFillsIt) {
  EXPECT_EQ(picker_->selectedScreenNumber(), 0u);
  EXPECT_EQ(picker_->selectedScreen(), nullptr);
  EXPECT_EQ(picker_->imageView()->superview(), picker_);
  EXPECT_EQ(picker_->imageView()->frame(), (ns::Rect{0, 0, 300, 100}));
  // A picker made through the runtime, without a frame, also starts with nothing selected.
  const auto made = objc::send(objc::Value(objc::getClass("VXScreenSelectorView")), "new");
  EXPECT_EQ(objc::send<std::uint32_t>(made, "selectedScreenNumber"), 0u);
  EXPECT_TRUE(objc::send(made, "selectedScreen").isNil());
}

TEST_F(VXScreenSelectorViewTests, TheTwoDisplayArrangementIsScaledPlacedAndDrawn) {
  const auto ops = drawn();
  // The picker's ratio of 3 exceeds 3200 / 1080, about 2.96, so the height sets the scale and
  // narrow margins of about 1.85 remain left and right.
  const double s = 100.0 / 1080;
  const auto image = picker_->imageView()->image();
  ASSERT_TRUE(image);
  EXPECT_NEAR(image->size().width, 3200 * s, 1e-9);
  EXPECT_NEAR(image->size().height, 100, 1e-9);
  expectNear(picker_->imageView()->frame(), {150 - 3200 * s / 2, 0, 3200 * s, 100});

  // Four operations for the first display (fill, strip, strip line, outline) and two for the
  // second (fill, outline).
  ASSERT_EQ(ops.size(), 6u);
  const auto blue = ns::Color::makeCalibrated(0.39, 0.61, 0.83, 1.0);
  EXPECT_EQ(ops[0].kind, "fill");
  expectNear(ops[0].rect, {0, 0, 177.8, 100});
  EXPECT_TRUE(ops[0].color->isEqual(objc::Value(blue)));
  // The white strip along the top tenth of the first display, outlined inside in black.
  EXPECT_EQ(ops[1].kind, "fill");
  expectNear(ops[1].rect, {0, 90, 177.8, 10});
  EXPECT_TRUE(ops[1].color->isEqual(objc::Value(ns::Color::white())));
  EXPECT_EQ(ops[2].kind, "strokePath");
  expectNear(ops[2].rect, {0.5, 90.5, 176.8, 9});
  EXPECT_EQ(ops[2].lineWidth, 1.0);
  EXPECT_EQ(ops[3].kind, "strokePath");
  expectNear(ops[3].rect, {0.5, 0.5, 176.8, 99});
  EXPECT_TRUE(ops[3].color->isEqual(objc::Value(ns::Color::black())));
  EXPECT_EQ(ops[4].kind, "fill");
  // At 100 / 1080, an x of 1920 becomes 177.8, a width of 1280 becomes 118.5 and a height of 1024
  // becomes 94.8.
  expectNear(ops[4].rect, {177.8, 0, 118.5, 94.8});
  expectNear(ops[5].rect, {178.3, 0.5, 117.5, 93.8});
  for (const auto& op : ops) EXPECT_NE(op.kind, "text");
}

TEST_F(VXScreenSelectorViewTests, ADisplayLeftOfAndBelowTheOriginShiftsEveryRectangle) {
  ns::Screen::setScreens({left_, display({-1280, -200, 1280, 1024}, 3)});
  // The union is 3200 by 1280: the picker is relatively wider, so the height sets the scale.
  const double s = 100.0 / 1280;
  const auto ops = drawn();
  ASSERT_EQ(ops.size(), 6u);
  // The shift of 1280 and 200 puts the first display at 100 and about 15.6 in the image, though
  // its own origin is 0, 0.
  expectNear(ops[0].rect, {1280 * s, 200 * s, 1920 * s, 1080 * s});
  // The display with the lowest x and y lands on the image's origin.
  expectNear(ops[4].rect, {0, 0, 1280 * s, 1024 * s});
}

TEST_F(VXScreenSelectorViewTests, TheSettersSelectKnownDisplaysAndIgnoreTheRest) {
  picker_->setSelectedScreenNumber(2);
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u);
  EXPECT_EQ(picker_->selectedScreen(), right_);
  const auto selected = outlineOf(1);
  EXPECT_EQ(selected.lineWidth, 2.0);
  EXPECT_TRUE(selected.color->isEqual(objc::Value(ns::Color::makeCalibrated(1.0, 0.0, 0.02, 1.0))));
  // The selected line is 2 wide, so the inset is 1: 177.8 becomes 178.8, and 118.5 shrinks to
  // 116.5.
  expectNear(selected.rect, {178.8, 1, 116.5, 92.8});
  EXPECT_EQ(outlineOf(0).lineWidth, 1.0);

  // 0 means no number and 7 has no entry; both must leave the selection as it was rather than
  // clear it.
  for (const std::uint32_t ignored : {0u, 7u}) {
    picker_->setSelectedScreenNumber(ignored);
    EXPECT_EQ(picker_->selectedScreenNumber(), 2u);
  }
  picker_->setSelectedScreen(nullptr);
  // The setter looks for the screen object that number 1 resolves to, which is left_, so this
  // other object matches no entry.
  picker_->setSelectedScreen(display({0, 0, 10, 10}, 1));
  EXPECT_EQ(picker_->selectedScreen(), right_) << "a display not listed, though it has a listed number";

  // Goes through the registered selectors, to check that they reach the same state as the C++
  // setters.
  objc::send(objc::Value(picker_), "setSelectedScreen:", left_);
  EXPECT_EQ(objc::send<std::uint32_t>(objc::Value(picker_), "selectedScreenNumber"), 1u);
  EXPECT_EQ(outlineOf(1).lineWidth, 1.0) << "one selection at a time";
}

TEST_F(VXScreenSelectorViewTests, APressShowsTheOutlineOnThatDisplayAndTheReleaseClosesIt) {
  driver_.pressAt(window_, insideMiniatureOf(1));
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u);
  // This is a reference of its own, so the window can still be examined after the picker has let
  // go of it.
  const auto outline = picker_->screenOutlineWindow();
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->styleMask(), static_cast<std::uint64_t>(ns::Window::borderless));
  EXPECT_FALSE(outline->isOpaque());
  EXPECT_TRUE(outline->backgroundColor()->isEqual(objc::Value(ns::Color::clear())));
  EXPECT_FALSE(outline->isReleasedWhenClosed());
  EXPECT_EQ(outline->level(), ns::CGWindowLevelForKey(ns::CGWindowLevelKey::maximum));
  // The display is 1024 high with a menu bar of 25, which leaves 999.
  EXPECT_EQ(outline->frame(), (ns::Rect{1920, 0, 1280, 999}));
  EXPECT_EQ(outline->screen(), right_);
  EXPECT_TRUE(outline->isVisible());
  EXPECT_FALSE(outline->isKeyWindow());
  EXPECT_FALSE(ns::Application::shared()->isActive()) << "shown without activating";

  const auto frame = outline->contentView()->display()->operations();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].kind, "fill");
  EXPECT_EQ(frame[0].rect, (ns::Rect{0, 0, 1280, 999}));
  // Inset by 4, half the line width of 8: 1280 - 8 is 1272 and 999 - 8 is 991.
  EXPECT_EQ(frame[1].rect, (ns::Rect{4, 4, 1272, 991}));
  EXPECT_EQ(frame[1].lineWidth, 8.0);
  EXPECT_TRUE(frame[1].color->isEqual(objc::Value(ns::Color::makeCalibrated(1.0, 0.0, 0.02, 1.0))));

  driver_.releaseAt(insideMiniatureOf(1));
  EXPECT_TRUE(outline->isClosed());
  EXPECT_EQ(picker_->screenOutlineWindow(), nullptr);
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u);

  // The strip left of the centred miniature is outside every display.
  driver_.pressAt(window_, {0.5, 50});
  driver_.releaseAt({0.5, 50});
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u);
  // A null event returns before any hit test, so no outline opens.
  objc::send(objc::Value(picker_), "mouseDown:", objc::Value());
  EXPECT_EQ(picker_->screenOutlineWindow(), nullptr);
}

TEST_F(VXScreenSelectorViewTests, ADetachedSelectionKeepsItsNumberAndComesBackSelected) {
  // Taken while both displays are attached, since the second miniature is gone from later
  // drawings.
  const auto stale = insideMiniatureOf(1);
  picker_->setSelectedScreenNumber(2);
  ns::Screen::setScreens({left_});
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u);
  EXPECT_EQ(picker_->selectedScreen(), nullptr);

  // Until the next drawing its stale rectangle still selects it, without an outline.
  picker_->setSelectedScreenNumber(1);
  driver_.pressAt(window_, stale);
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u);
  EXPECT_EQ(picker_->screenOutlineWindow(), nullptr);
  driver_.releaseAt(stale);
  // One display gives a fill, the strip, the strip's line and an outline.
  EXPECT_EQ(drawn().size(), 4u) << "only the attached display is drawn";
  EXPECT_EQ(picker_->selectedScreenNumber(), 2u) << "the detached entry stays";

  // The display comes back as a new object with the same number.
  const auto back = display({1920, 0, 1280, 1024}, 2);
  ns::Screen::setScreens({left_, back});
  // The entry holds a number, not a screen, so it resolves to the new object without a further
  // drawing.
  EXPECT_EQ(picker_->selectedScreen(), back);
  EXPECT_EQ(outlineOf(1).lineWidth, 2.0);
}

TEST_F(VXScreenSelectorViewTests, ANewDisplayGetsAnEntryAndTheNotificationAsksForDrawing) {
  picker_->display();
  // The mark must be gone first, or the check after the change of displays would prove nothing.
  EXPECT_FALSE(picker_->needsDisplay());
  const auto third = display({3200, 0, 800, 600}, 9);
  ns::Screen::setScreens({left_, right_, third});
  EXPECT_TRUE(picker_->needsDisplay());
  picker_->setSelectedScreenNumber(9);
  // Entries are added while rendering, so number 9 is still unknown here and the call is ignored.
  EXPECT_EQ(picker_->selectedScreenNumber(), 0u) << "no entry until it is drawn";
  picker_->display();
  picker_->setSelectedScreen(third);
  EXPECT_EQ(picker_->selectedScreenNumber(), 9u);
}

TEST_F(VXScreenSelectorViewTests, DisplaysWithoutOrWithARepeatedNumberAreDrawnButNeverSelected) {
  const auto bare = display({1920, 0, 1280, 1024}, 0);
  ns::Screen::setScreens({left_, bare, display({0, 1080, 640, 480}, 1)});
  // Four operations for the first display and two for each of the others, the same on every pass.
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(drawn().size(), 8u);
  // No entry is made for number 0, so the setter finds nothing to select.
  picker_->setSelectedScreen(bare);
  EXPECT_EQ(picker_->selectedScreen(), nullptr);
  driver_.pressAt(window_, insideMiniatureOf(1));
  driver_.releaseAt({0, 0});
  EXPECT_EQ(picker_->selectedScreenNumber(), 0u);
}

TEST_F(VXScreenSelectorViewTests, NothingIsRenderedWithoutAreaAndNothingNaNReachesAFrame) {
  const auto cases = std::vector<std::pair<const char*, std::function<void()>>>{
      {"no displays", [] { ns::Screen::setScreens({}); }},
      {"a display of no height", [] { ns::Screen::setScreens({display({0, 0, 100, 0}, 1, 0)}); }},
      {"a picker of no width", [&] { picker_->setFrameSize({0, 100}); }},
      {"a picker of no height", [&] { picker_->setFrameSize({300, 0}); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Restores the displays and the size, so that one case does not carry over into the next.
    ns::Screen::setScreens({left_, right_});
    picker_->setFrameSize({300, 100});
    picker_->setSelectedScreenNumber(1);
    // The point has to be taken before the case removes the miniature it comes from.
    const auto before = insideMiniatureOf(0);
    make();
    picker_->display();
    EXPECT_EQ(picker_->imageView()->image(), nullptr);
    // The picker returns before it computes a frame, so the last finite one remains.
    EXPECT_TRUE(finite(picker_->imageView()->frame()));
    EXPECT_EQ(picker_->selectedScreenNumber(), 1u);
    // A press with no picture on show must still run through without failing.
    driver_.pressAt(window_, before);
    driver_.releaseAt(before);
  }
}

TEST_F(VXScreenSelectorViewTests, DestroyingThePickerClosesTheOutlineAndStopsObserving) {
  const auto point = insideMiniatureOf(0);
  driver_.pressAt(window_, point);
  // These references keep the window and the image view alive, so their state can be read after
  // the picker is gone.
  const auto outline = picker_->screenOutlineWindow();
  ASSERT_TRUE(outline && outline->isVisible());
  const auto imageView = picker_->imageView();
  // The superview holds the picker too, so it must let go before the reset can destroy it.
  picker_->removeFromSuperview();
  picker_.reset();
  EXPECT_TRUE(outline->isClosed());
  EXPECT_EQ(imageView->superview(), nullptr);
  // With the observer removed, this change must no longer reach the destroyed picker.
  ns::Screen::setScreens({left_});
  driver_.releaseAt(point);
}

TEST_F(VXScreenSelectorViewTests, AnArchivedPickerIsSetUpAsAMadeOne) {
  const auto archiver = ns::KeyedArchiver::make();
  objc::send(objc::Value(picker_), "encodeWithCoder:", archiver);
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  const auto cls = objc::Value(objc::getClass("VXScreenSelectorView"));
  const auto loaded = objc::send<Ref<VXScreenSelectorView>>(cls, "initWithCoder:", objc::Value(*unarchiver));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->frame(), (ns::Rect{0, 0, 300, 100}));
  EXPECT_EQ(loaded->imageView()->superview(), loaded);
  // Works without a drawing: loading builds the entries from the displays attached now.
  loaded->setSelectedScreenNumber(2);
  EXPECT_EQ(loaded->selectedScreen(), right_);
  // Without a coder there is nothing to load, and the initialiser returns nil.
  EXPECT_TRUE(objc::send(cls, "initWithCoder:", objc::Value()).isNil());
}

}  // namespace
