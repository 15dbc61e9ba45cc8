/*
 * Checks views from plain geometry up to painted pixels, with the tree, appearance, tracking,
 * scrolling, events and pinned edges in between. Small subclasses count callbacks or paint one
 * colour, and many calls go through objc::send so that the registered selectors are tested along
 * with the methods behind them. Drawing is checked in two ways: display() gives a list of recorded
 * operations, and cacheDisplayInRect gives a bitmap whose pixels are read back. The application
 * and the screen list are shared state, so the fixtures reset them after each test.
 */
#include "Platform/AppKit/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/VisualEffectView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::Rect;
using ns::View;
using ns::Appearance;
using ns::Color;
using ns::Layer;
using ns::Shadow;

class ViewTests : public testing::Test {
 protected:
  // The application object outlives a single test, so what a test sets on it must not be left for
  // the next one to inherit.
  void TearDown() override { ns::Application::shared()->reset(); }
};

TEST_F(ViewTests, AutoresizingMasksShareTheChangeInProportion) {
  // Masks used by the framework: 7 (flexible left margin, width, right margin), 18 (width and
  // height), 63 (everything). The child has margins 10 and 90 across, 20 and 30 up.
  const struct {
    std::uint64_t mask;
    Rect before;
    Rect after;
  } cases[] = {
      {0, {10, 20, 100, 50}, {10, 20, 100, 50}},
      {7, {10, 20, 100, 50}, {14.5, 20, 145, 50}},
      {18, {10, 20, 100, 50}, {10, 20, 190, 140}},
      {63, {10, 20, 100, 50}, {14.5, 38, 145, 95}},
      {View::minXMargin, {10, 20, 100, 50}, {100, 20, 100, 50}},
      {View::minXMargin | View::maxXMargin | View::maxYMargin, {10, 20, 100, 50}, {19, 20, 100, 50}},
      // Zero margins stay zero: a view that covers its superview keeps covering it.
      {63, {0, 0, 200, 100}, {0, 0, 290, 190}},
      // With every flexible part at zero the change is shared evenly.
      {View::minXMargin | View::maxXMargin, {0, 0, 200, 100}, {45, 0, 200, 100}},
  };
  for (const auto& c : cases) {
    const auto parent = View::make({0, 0, 200, 100});
    const auto child = View::make(c.before);
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // The superview grows by 90 on both axes. With mask 7 the flexible parts are 10, 100 and 90,
    // 200 in all: x gains 90 * 10 / 200 = 4.5 and the width gains 45, which gives 14.5 and 145.
    // With mask 63 the vertical parts 20, 50 and 30 add up to 100, so y becomes 20 + 18 = 38 and
    // the height 50 + 45 = 95.
    parent->setFrameSize({290, 190});
    EXPECT_EQ(child->frame(), c.after) << "mask " << c.mask;
    // The bounds' size has to follow the frame's, also when autoresizing rather than a direct call
    // changed it.
    EXPECT_EQ(child->bounds().size, c.after.size);
  }
}

TEST_F(ViewTests, ALayerComesWithWantingOneAndKeepsResolvedColours) {
  const auto view = View::make({0, 0, 10, 10});
  EXPECT_FALSE(view->layer());
  EXPECT_FALSE(view->shadow());
  objc::send(objc::Value(view), "setWantsLayer:", true);
  const auto layer = objc::send<objc::Ref<Layer>>(objc::Value(view), "layer");
  ASSERT_TRUE(layer);
  view->setWantsLayer(true);
  EXPECT_EQ(view->layer(), layer) << "the same layer while wanted";
  // The system colour is resolved at the moment it is set, under the appearance the block runs in.
  // What the layer keeps are plain components, which a later change of appearance no longer
  // touches.
  Appearance::darkAqua()->performAsCurrentDrawingAppearance(
      [&] { layer->setBackgroundColor(Color::system("windowBackgroundColor")); });
  EXPECT_EQ(layer->backgroundColor()->type(), Color::Type::componentBased) << "fixed at the dark variant";
  EXPECT_NEAR(layer->backgroundColor()->redComponent(), 0.196, 1e-9);
  EXPECT_DOUBLE_EQ(Shadow::make()->shadowColor()->alphaComponent(), 1.0 / 3.0);
}

TEST_F(ViewTests, ResizingCascadesAndShrinkingStopsAtZero) {
  const auto root = View::make({0, 0, 100, 100});
  const auto middle = View::make({0, 0, 100, 100});
  const auto leaf = View::make({10, 10, 80, 80});
  middle->setAutoresizingMask(18);
  leaf->setAutoresizingMask(18);
  root->addSubview(middle);
  middle->addSubview(leaf);
  // The change passes down level by level: middle covers root and grows by 50 and 20, then leaf
  // keeps its margins of 10 and takes the same growth, 80 + 50 = 130 and 80 + 20 = 100.
  root->setFrameSize({150, 120});
  EXPECT_EQ(leaf->frame(), (Rect{10, 10, 130, 100}));
  // Leaf would come out at 130 - 150 = -20 wide and 100 - 120 = -20 high; sizes stop at zero
  // instead of going negative.
  root->setFrameSize({0, 0});
  EXPECT_EQ(leaf->frame().size, (ns::Size{0, 0}));
  // The switch belongs to the superview: with it off, root's growth is not handed on and middle
  // keeps its zero size.
  root->setAutoresizesSubviews(false);
  root->setFrameSize({500, 500});
  EXPECT_EQ(middle->frame().size, (ns::Size{0, 0}));
}

TEST_F(ViewTests, HierarchyHiddenAncestorsAndLookUps) {
  const auto root = View::make({0, 0, 100, 100});
  const auto a = View::make({0, 0, 10, 10});
  const auto b = View::make({0, 0, 10, 10});
  root->addSubview(a);
  // The list runs from back to front, so a view placed below another comes before it.
  root->addSubview(b, View::WindowOrdering::below, a);
  EXPECT_EQ(root->subviews(), (std::vector<objc::Ref<View>>{b, a}));
  // Adding a view that already has a superview moves it. It must leave root's list, or it would be
  // drawn and found in two places.
  a->addSubview(b);
  EXPECT_EQ(root->subviews(), (std::vector<objc::Ref<View>>{a}));
  EXPECT_EQ(b->superview(), a);
  EXPECT_TRUE(b->isDescendantOf(root));

  // Hiding sets a flag on root alone. The descendants keep their own flags, and the question about
  // ancestors is answered by looking up the tree, so showing root again needs no repair below it.
  root->setHidden(true);
  EXPECT_FALSE(b->isHidden());
  EXPECT_TRUE(b->isHiddenOrHasHiddenAncestor());
  root->setHidden(false);
  EXPECT_FALSE(b->isHiddenOrHasHiddenAncestor());

  b->setIdentifier("inner");
  EXPECT_EQ(root->viewWithIdentifier("inner"), b);
  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(root->viewWithIdentifier("inner"), nullptr);
}

TEST(ViewDeathTests, AViewCannotContainItsAncestor) {
  const auto root = View::make();
  const auto child = View::make();
  root->addSubview(child);
  // Accepting this would close the tree into a ring, where each view holds the other and a walk up
  // the superviews never ends.
  EXPECT_DEATH(child->addSubview(root), "cannot be added to itself");
}

// A view whose y axis starts at the top, used both for conversions and for the painted bitmaps.
class FlippedView final : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

TEST_F(ViewTests, ConversionAndHitTestingInUnflippedAndFlippedViews) {
  const auto root = View::make({0, 0, 200, 200});
  const auto box = View::make({50, 50, 100, 100});
  const auto inner = View::make({10, 20, 30, 40});
  root->addSubview(box);
  box->addSubview(inner);
  // Each step up adds the frame's origin: 10 + 50 = 60 across and 20 + 50 = 70 up. The next check
  // undoes the same steps.
  EXPECT_EQ(inner->convertPointToView({0, 0}, root), (ns::Point{60, 70}));
  EXPECT_EQ(root->convertPointToView({60, 70}, inner), (ns::Point{0, 0}));
  // None of these views is in a window, so the window's coordinates come out the same as those of
  // root, whose origin is 0, 0.
  EXPECT_EQ(inner->convertRectToView({0, 0, 30, 40}, nullptr), (Rect{60, 70, 30, 40}));

  // In root's coordinates inner covers 60 to 90 across and 70 to 110 up, which includes this
  // point; the point 55, 55 is in box but short of inner.
  EXPECT_EQ(root->hitTest({65, 75}), inner);
  EXPECT_EQ(root->hitTest({55, 55}), box);
  EXPECT_EQ(root->hitTest({90, 110}), box) << "the maximum edge of the inner view is outside it";
  // A hidden view takes no hits, so the same point now falls through to the view behind it.
  inner->setHidden(true);
  EXPECT_EQ(root->hitTest({65, 75}), box);

  // In a flipped parent the child's origin is its top-left corner, y growing downwards.
  const auto flipped = std::make_shared<FlippedView>(Rect{0, 0, 100, 100});
  const auto child = View::make({10, 10, 20, 20});
  flipped->addSubview(child);
  // The child spans y 10 to 30 in the flipped parent. Its own origin is its bottom-left corner,
  // the lower end on screen, and so the larger y there: 10 + 20 = 30.
  EXPECT_EQ(child->convertPointToView({0, 0}, flipped), (ns::Point{10, 30}));
  EXPECT_EQ(child->convertPointFromView({10, 30}, flipped), (ns::Point{0, 0}));
}

TEST_F(ViewTests, FrameChangeNotificationsOnlyWhenAskedFor) {
  const auto view = View::make({0, 0, 10, 10});
  int posted = 0;
  const auto token = ns::NotificationCenter::defaultCenter()->addObserver(View::frameDidChangeNotification,
                                                                         objc::Value(view), [&](const auto&) { ++posted; });
  view->setFrameSize({20, 20});
  view->setPostsFrameChangedNotifications(true);
  view->setFrameSize({30, 30});
  view->setFrameOrigin({1, 1});
  // Setting the frame it already has is no change and posts nothing. The two that count are the
  // size and the origin set just before, as the first resize came while posting was off.
  view->setFrame(view->frame());
  // The callback holds a reference to the local counter, so it has to be gone before the test
  // returns.
  ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
  EXPECT_EQ(posted, 2);
}

class AppearanceWatcher final : public View {
 public:
  using View::View;
  void viewDidChangeEffectiveAppearance() override { ++changes; }
  int changes = 0;
};

TEST_F(ViewTests, AppearanceIsInheritedFromApplicationWindowAndSuperview) {
  const auto app = ns::Application::shared();
  const auto window = ns::Window::make({0, 0, 100, 100});
  const auto watcher = std::make_shared<AppearanceWatcher>(Rect{0, 0, 10, 10});
  window->contentView()->addSubview(watcher);
  EXPECT_EQ(watcher->effectiveAppearance(), ns::Appearance::aqua());

  app->setAppearance(ns::Appearance::darkAqua());
  EXPECT_EQ(watcher->effectiveAppearance(), ns::Appearance::darkAqua());
  EXPECT_EQ(watcher->changes, 1);

  // The window's own appearance now wins over the application's dark one, so the watcher goes back
  // to light and hears its second change.
  window->setAppearance(ns::Appearance::aqua());
  EXPECT_EQ(watcher->changes, 2);
  app->setAppearance(nullptr);
  EXPECT_EQ(watcher->changes, 2) << "the window's own appearance shields its views";

  // This is the third change. From here on the watcher has an appearance of its own, so taking the
  // window's away on the next line changes nothing for it.
  watcher->setAppearance(ns::Appearance::darkAqua());
  window->setAppearance(nullptr);
  EXPECT_EQ(watcher->changes, 3);
  EXPECT_TRUE(watcher->effectiveAppearance()->isDark());
  // The dark name is listed first, yet aqua picks its own: the kind of appearance decides, not the
  // order of the list.
  EXPECT_EQ(ns::Appearance::aqua()->bestMatch({ns::Appearance::darkAquaName, ns::Appearance::aquaName}),
            std::optional<std::string>(ns::Appearance::aquaName));
}

// Fills whatever it is asked to draw with one colour, so that each painted view leaves one
// operation, whose rectangle shows where the view was placed.
class Painter final : public View {
 public:
  using View::View;
  void draw(Rect dirty) override { ns::GraphicsContext::current()->fill(dirty, color); }
  objc::Ref<ns::Color> color;
};

TEST_F(ViewTests, DisplayRecordsVisibleViewsInTheDisplayedViewsCoordinates) {
  const auto root = std::make_shared<Painter>(Rect{0, 0, 100, 100});
  const auto child = std::make_shared<Painter>(Rect{10, 20, 30, 30});
  const auto hidden = std::make_shared<Painter>(Rect{0, 0, 5, 5});
  root->color = ns::Color::red();
  child->color = ns::Color::makeSRGB(0, 0, 1, 1);
  hidden->color = ns::Color::black();
  hidden->setHidden(true);
  root->addSubview(child);
  root->addSubview(hidden);
  const auto context = root->display();
  // The child paints in its own coordinates, but the record has it at 10, 20, moved into the
  // coordinates of the view being displayed. The hidden view leaves no operation at all, and the
  // superview comes before its subview.
  EXPECT_EQ(context->operations(), (std::vector<ns::GraphicsContext::Operation>{
                                       {"fill", {0, 0, 100, 100}, root->color->description()},
                                       {"fill", {10, 20, 30, 30}, child->color->description()}}));
  EXPECT_EQ(context->operations()[1].color, child->color) << "the colour itself is kept";
  // A new view starts out needing display; displaying the root clears the mark on the subviews it
  // draws too.
  EXPECT_FALSE(child->needsDisplay());
  // The current context is set only while drawing goes on. Left behind, it would catch the drawing
  // of unrelated code.
  EXPECT_EQ(ns::GraphicsContext::current(), nullptr);
}

TEST_F(ViewTests, TrackingAreasToolTipsAndRuntimeSelectors) {
  const auto view = objc::send(objc::Value(objc::getClass("NSView")), "initWithFrame:", ns::Rect{1, 2, 3, 4});
  EXPECT_EQ(objc::send<Rect>(view, "frame"), (Rect{1, 2, 3, 4}));
  objc::send(view, "setToolTip:", "Explains");
  EXPECT_EQ(objc::send<std::string>(view, "toolTip"), "Explains");
  const auto area = ns::TrackingArea::make({0, 0, 3, 4}, ns::TrackingArea::mouseEnteredAndExited | ns::TrackingArea::activeAlways,
                                           objc::from<objc::Id>(view), {{"ViewIdentifier", "v"}});
  objc::send(view, "addTrackingArea:", area);
  // Adding an area the view already has is ignored, so a single removal is enough to empty the
  // list.
  objc::send(view, "addTrackingArea:", area);
  EXPECT_EQ(objc::send<std::vector<objc::Ref<ns::TrackingArea>>>(view, "trackingAreas").size(), 1u);
  objc::send(view, "removeTrackingArea:", area);
  EXPECT_TRUE(objc::send<objc::Array>(view, "trackingAreas").empty());
}

// Records what the owner of a tracking area hears and how often its view is asked to update them.
class TrackingView final : public View {
 public:
  using View::View;
  void updateTrackingAreas() override { ++updates; }
  int updates = 0;
};

TEST_F(ViewTests, TrackingRectsAndTrackingAreaUpdatesOnFrameAndWindowChanges) {
  const auto view = std::make_shared<TrackingView>(Rect{0, 0, 40, 20});
  const auto owner = View::make();
  const auto tag = objc::send<std::int64_t>(objc::Value(view), "addTrackingRect:owner:userData:assumeInside:",
                                            Rect{0, 0, 40, 20}, objc::Value(owner), objc::Value(), true);
  ASSERT_EQ(view->trackingAreas().size(), 1u);
  // A reference into the view's own list: it is good only until the rectangle is removed, so the
  // checks on it come first.
  const auto& area = view->trackingAreas().front();
  EXPECT_EQ(area->owner(), objc::Id(owner));
  // The older call has no options of its own. It gives a fixed pair, and assumeInside adds the
  // third flag.
  EXPECT_EQ(area->options(), ns::TrackingArea::mouseEnteredAndExited | ns::TrackingArea::activeAlways |
                                 ns::TrackingArea::assumeInside);
  // A tag that no rectangle has removes nothing and raises nothing.
  view->removeTrackingRect(tag + 1);
  EXPECT_EQ(view->trackingAreas().size(), 1u);
  view->removeTrackingRect(tag);
  EXPECT_TRUE(view->trackingAreas().empty());

  // The same frame again asks for no update. The new size and the new origin that follow ask for
  // one each.
  view->setFrame({0, 0, 40, 20});
  EXPECT_EQ(view->updates, 0);
  view->setFrameSize({50, 20});
  view->setFrameOrigin({5, 0});
  EXPECT_EQ(view->updates, 2);
  const auto window = ns::Window::make({0, 0, 100, 100}, ns::Window::titled);
  window->contentView()->addSubview(view);
  EXPECT_EQ(view->updates, 3);
  // Leaving the window counts as a change of window just as entering it did, which takes the count
  // from 3 to 4.
  view->removeFromSuperview();
  EXPECT_EQ(view->updates, 4);
}

TEST_F(ViewTests, SortingSurvivesAnInconsistentComparison) {
  const auto parent = View::make();
  std::vector<objc::Ref<View>> children;
  for (int i = 0; i < 6; ++i) children.push_back(View::make({double(i), 0, 1, 1}));
  parent->setSubviews(children);
  // Answers "ascending" for any two views but the chosen one, in both orders.
  const auto chosen = children[2];
  // Two views other than the chosen one are each said to come before the other. That breaks the
  // strict weak ordering std::sort demands, whose behaviour is then undefined, so the sort behind
  // this selector has to cope with it by other means.
  const auto block = objc::Block::make([&](std::span<const objc::Value> args) {
    const auto a = objc::from<objc::Ref<View>>(args[0]);
    const auto b = objc::from<objc::Ref<View>>(args[1]);
    if (a == b) return objc::Value(std::int64_t{0});
    // For the chosen view the answers do agree: it comes after each other view, whichever of the
    // two is asked about first. That is why its place at the end can be checked although the order
    // of the rest cannot.
    return objc::Value(std::int64_t{a == chosen ? 1 : -1});
  });
  objc::send(objc::Value(parent), "sortSubviewsUsingFunction:context:", block, objc::Value());
  auto sorted = parent->subviews();
  EXPECT_EQ(sorted.back(), chosen);
  // Putting both lists in pointer order compares them as sets, which shows that no view was lost
  // or doubled. The sorted list is a copy, so the parent's own order stays as it was.
  std::ranges::sort(sorted);
  std::ranges::sort(children);
  EXPECT_EQ(sorted, children);

  // A consistent comparison orders the views by it.
  parent->sortSubviews([](const objc::Ref<View>& a, const objc::Ref<View>& b) {
    // Ascending means that the first view goes first, here the one with the larger x. The views
    // made at x 0 to 5 therefore end up as 5, 4, 3, 2, 1, 0, and index i holds 5 - i.
    return a->frame().origin.x > b->frame().origin.x   ? ns::ComparisonResult::orderedAscending
           : a->frame().origin.x < b->frame().origin.x ? ns::ComparisonResult::orderedDescending
                                                       : ns::ComparisonResult::orderedSame;
  });
  for (std::size_t i = 0; i < parent->subviews().size(); ++i)
    EXPECT_EQ(parent->subviews()[i]->frame().origin.x, double(5 - i));
}

TEST_F(ViewTests, VisibleRectAndScrollingARectIntoTheClipView) {
  const auto scroll = ns::ScrollView::make({0, 0, 100, 30});
  const auto document = View::make({0, 0, 500, 30});
  scroll->setDocumentView(document);
  const auto item = View::make({200, 0, 80, 30});
  document->addSubview(item);
  // The scroll view shows x 0 to 100 of the document, and the item only begins at 200.
  EXPECT_TRUE(item->visibleRect().isEmpty());

  const struct {
    Rect target;  // in the item's coordinates
    double originX;
    bool moved;
  } cases[] = {
      {{0, 0, 80, 30}, 180, true},    // right of the visible area: its end comes in
      {{0, 0, 80, 30}, 180, false},   // already shown
      {{-150, 0, 10, 30}, 50, true},  // left of it: its start comes in
      {{-200, 0, 600, 30}, 0, true},  // wider than the area: its start, kept within the document
  };
  for (const auto& c : cases) {
    // The rows run in order on one scroll view, so each starts where the last one stopped. The
    // item covers 200 to 280 in the document and the visible area is 100 wide: to bring in its end
    // the origin moves to 280 - 100 = 180, and the same target then needs no move. The target at
    // -150 starts at 200 - 150 = 50, left of 180, so the origin moves back to 50.
    EXPECT_EQ(item->scrollRectToVisible(c.target), c.moved);
    EXPECT_EQ(scroll->contentView()->bounds().origin.x, c.originX);
  }
  item->scrollRectToVisible(item->bounds());
  EXPECT_EQ(item->visibleRect(), (Rect{0, 0, 80, 30}));
  // Now 230 to 330 is shown, and of the item's 200 to 280 only 230 to 280 is left. In the item's
  // own coordinates that is 30 to 80, a width of 50.
  scroll->scrollToPoint({230, 0});
  EXPECT_EQ(item->visibleRect(), (Rect{30, 0, 50, 30}));
  // With no clip view above it there is nothing to scroll, and the answer is false rather than an
  // error.
  EXPECT_FALSE(View::make()->scrollRectToVisible({0, 0, 1, 1}));
}

TEST_F(ViewTests, EffectiveAppearanceIsObservableAndTheAnimatorSetsAtOnce) {
  const auto window = ns::Window::make({0, 0, 100, 100}, ns::Window::titled);
  const auto view = View::make({0, 0, 10, 10});
  window->contentView()->addSubview(view);
  int changes = 0;
  const auto observation = ns::KeyValueObservation::observe(view, "effectiveAppearance", [&] { ++changes; });
  window->setAppearance(ns::Appearance::darkAqua());
  // The view already inherits the dark appearance from its window. Setting the same one on the
  // view leaves the effective value alone, so observers are not told.
  view->setAppearance(ns::Appearance::darkAqua());  // no change
  EXPECT_EQ(changes, 1);
  // Ends the observation while the counter its callback refers to still exists.
  observation->invalidate();
  window->setAppearance(ns::Appearance::aqua());
  EXPECT_EQ(changes, 1);

  const auto animator = objc::Value(view->animator());
  // The values can be read back straight after these calls, with no time passing and no event loop
  // running.
  objc::send(animator, "setAlphaValue:", 0.25);
  objc::send(animator, "setFrameOrigin:", ns::Point{3, 4});
  EXPECT_EQ(view->alphaValue(), 0.25);
  EXPECT_EQ(view->frame().origin, (ns::Point{3, 4}));
}

TEST_F(ViewTests, LayersMaterialsAndSeparatorsAreDrawnAsData) {
  const auto root = View::make({0, 0, 100, 40});
  const auto plate = View::make({10, 5, 20, 20});
  objc::send(objc::Value(plate), "setWantsLayer:", true);
  plate->layer()->setCornerRadius(2);
  plate->layer()->setBackgroundColor(ns::Color::makeSRGB(0, 0, 0, 0.1));
  const auto material = ns::VisualEffectView::make({40, 0, 30, 40});
  objc::send(objc::Value(material), "setMaterial:", std::int64_t{18});
  const auto line = ns::Box::make({80, 0, 1, 40}, ns::Box::BoxType::separator);
  root->setSubviews({plate, material, line});

  const auto light = root->display()->operations();
  // One operation for each subview, in the order they were set. The root wants no layer and so
  // adds nothing of its own.
  ASSERT_EQ(light.size(), 3u);
  EXPECT_EQ(light[0].kind, "roundedFill");
  EXPECT_EQ(light[0].rect, (Rect{10, 5, 20, 20}));
  EXPECT_EQ(light[0].cornerRadius, 2);
  EXPECT_EQ(light[0].detail, ns::Color::makeSRGB(0, 0, 0, 0.1)->description());
  EXPECT_EQ(light[1].rect, (Rect{40, 0, 30, 40}));
  EXPECT_EQ(light[1].detail, ns::Color::makeSRGB(1, 1, 1, 1)->description());
  EXPECT_EQ(light[2].rect, (Rect{80, 0, 1, 40}));

  root->setAppearance(ns::Appearance::darkAqua());
  // A clear background is not recorded, so two operations are left and the material moves from
  // index 1 to index 0. That is why dark[0] is compared with light[1].
  plate->layer()->setBackgroundColor(ns::Color::clear());
  const auto dark = root->display()->operations();
  ASSERT_EQ(dark.size(), 2u);
  EXPECT_NE(dark[0].detail, light[1].detail);
  // The appearance stays dark here, so the different colour can come only from the other material.
  objc::send(objc::Value(material), "setMaterial:", std::int64_t{4});
  EXPECT_NE(root->display()->operations()[0].detail, dark[0].detail);
}

// Cached displays at scale 1 unless a test lists other screens: a point is a pixel.
class ViewCachingTests : public ViewTests {
 protected:
  ViewCachingTests() {
    ns::Screen::Description one;
    one.backingScaleFactor = 1;
    // The pixel counts below hold only at a known scale, so the machine's real screens must not
    // decide it.
    ns::Screen::setScreens({ns::Screen::make(one)});
  }
  // Runs after TearDown and also ends the screen list a test put in place of the constructor's.
  ~ViewCachingTests() override { ns::Screen::resetScreens(); }

  static objc::Ref<View> plate(Rect frame, const objc::Ref<Color>& color) {
    auto view = View::make(frame);
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(color);
    return view;
  }
  // The whole bounds, drawn.
  static objc::Ref<ns::BitmapImageRep> cached(View& view) {
    // Views with empty bounds get no bitmap, and the caller then receives null.
    auto bitmap = view.bitmapImageRepForCachingDisplayInRect(view.bounds());
    if (bitmap) view.cacheDisplayInRect(view.bounds(), *bitmap);
    return bitmap;
  }
  // The pixel at a point of an unflipped view's bounds, rows counting from the top.
  static ns::RGBAPixel at(const ns::BitmapImageRep& bitmap, double x, double y) {
    // Bitmap rows count from the top while y counts from the bottom. In a bitmap 30 pixels high, y
    // = 2 is row 30 - 1 - 2 = 27.
    return bitmap.pixelAt(static_cast<std::int64_t>(x), bitmap.pixelsHigh() - 1 - static_cast<std::int64_t>(y));
  }
  static constexpr ns::RGBAPixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, none{};
};

TEST_F(ViewCachingTests, TheBitmapCoversTheRectangleAtTheScreensScale) {
  ns::Screen::Description left, right;
  left.frame = {0, 0, 1000, 800};
  left.backingScaleFactor = 1;
  right.frame = {1000, 0, 1000, 800};
  right.backingScaleFactor = 3;
  ns::Screen::setScreens({ns::Screen::make(left), ns::Screen::make(right)});
  // The window runs from x 900 to 1200: 100 points lie on the left screen and 200 on the right
  // one, so the scale of 3 applies.
  const auto window = ns::Window::make({900, 100, 300, 200});
  const auto view = View::make({0, 0, 100, 50});
  window->contentView()->addSubview(view);
  EXPECT_EQ(window->screen(), ns::Screen::screens()[1]) << "the screen holding most of the window";

  const auto bitmap = objc::send<objc::Ref<ns::BitmapImageRep>>(objc::Value(view), "bitmapImageRepForCachingDisplayInRect:",
                                                               Rect{0, 0, 10.5, 4});
  ASSERT_TRUE(bitmap);
  // 10.5 points at scale 3 are 31.5 pixels, which takes 32 whole ones; the height is 4 * 3 = 12.
  // The size stays in points, unrounded, so the bitmap still stands for the rectangle asked for.
  EXPECT_EQ(bitmap->pixelsWide(), 32);
  EXPECT_EQ(bitmap->pixelsHigh(), 12);
  EXPECT_EQ(bitmap->size(), (ns::Size{10.5, 4}));
  EXPECT_EQ(bitmap->pixelAt(0, 0), none);

  // Without a window, or on a window off every screen, the main screen's scale.
  EXPECT_EQ(View::make()->bitmapImageRepForCachingDisplayInRect({0, 0, 10, 10})->pixelsWide(), 10);
  // The window now touches neither screen. The scale falls back to the main screen's, the first in
  // the list, and so to 1.
  window->setFrameOrigin({5000, 5000});
  EXPECT_EQ(window->screen(), nullptr);
  EXPECT_EQ(view->bitmapImageRepForCachingDisplayInRect({0, 0, 10, 10})->pixelsWide(), 10);
  // No area, a negative width, and a size far too large to allocate all give no bitmap, so callers
  // have to be ready for null.
  for (const Rect empty : {Rect{}, Rect{0, 0, 10, 0}, Rect{0, 0, -5, 10}, Rect{0, 0, 1e12, 1e12}})
    EXPECT_FALSE(view->bitmapImageRepForCachingDisplayInRect(empty));
}

TEST_F(ViewCachingTests, TheViewAndItsVisibleSubviewsArePaintedWhereTheirFramesSay) {
  const auto root = plate({0, 0, 40, 30}, Color::white());
  const auto box = plate({5, 5, 10, 10}, Color::red());
  const auto hidden = plate({0, 0, 40, 30}, Color::black());
  hidden->setHidden(true);
  // Flipped: its child's origin is its top-left corner.
  const auto flipped = std::make_shared<FlippedView>(Rect{20, 10, 20, 20});
  flipped->addSubview(plate({0, 0, 10, 5}, ns::Color::makeSRGB(0, 0, 1, 1)));
  // Sticking out of its superview, it is cut at the superview's edge.
  const auto holder = View::make({0, 20, 10, 10});
  holder->addSubview(plate({5, 0, 30, 10}, ns::Color::makeSRGB(0, 1, 0, 1)));
  root->setSubviews({box, hidden, flipped, holder});

  const auto bitmap = cached(*root);
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->pixelsWide(), 40);
  EXPECT_EQ(at(*bitmap, 2, 2), (ns::RGBAPixel{255, 255, 255, 255}));
  EXPECT_EQ(at(*bitmap, 5, 5), red);
  EXPECT_EQ(at(*bitmap, 14, 14), red);
  // The box covers 5 up to but not including 15, so pixel 14 is its last and 15 shows the white
  // root.
  EXPECT_EQ(at(*bitmap, 15, 15), (ns::RGBAPixel{255, 255, 255, 255}));
  // The flipped view spans y 10 to 30 in the root, and its child hangs from the top edge: 5 points
  // high, it fills y 25 to 30 and x 20 to 30. Placed without the flip it would be at y 10 to 15
  // instead.
  EXPECT_EQ(at(*bitmap, 20, 29), blue) << "the top-left of the flipped view";
  EXPECT_EQ(at(*bitmap, 29, 25), blue);
  EXPECT_EQ(at(*bitmap, 20, 24), (ns::RGBAPixel{255, 255, 255, 255}));
  // The holder ends at x = 10 while its subview starts at 5 and is 30 wide, so just columns 5 to 9
  // are painted.
  EXPECT_EQ(at(*bitmap, 9, 25), green);
  EXPECT_EQ(at(*bitmap, 10, 25), (ns::RGBAPixel{255, 255, 255, 255})) << "cut at the holder's edge";

  // A part of the view: the rectangle fills the bitmap, its pixels what the whole showed there.
  const auto part = root->bitmapImageRepForCachingDisplayInRect({5, 5, 10, 10});
  objc::send(objc::Value(root), "cacheDisplayInRect:toBitmapImageRep:", Rect{5, 5, 10, 10}, part);
  // The rectangle is exactly the red box. Red in two opposite corners shows that the part was
  // moved to the bitmap's origin.
  EXPECT_EQ(part->pixelAt(0, 0), red);
  EXPECT_EQ(part->pixelAt(9, 9), red);
  // A nil bitmap or an empty rectangle draws nothing and raises nothing.
  objc::send(objc::Value(root), "cacheDisplayInRect:toBitmapImageRep:", Rect{0, 0, 10, 10}, objc::Value());
  root->cacheDisplayInRect({}, *part);
  EXPECT_EQ(part->pixelAt(0, 0), red);
}

TEST_F(ViewCachingTests, AFlippedViewIsShownUprightAndAlphaFadesADrawing) {
  const auto root = std::make_shared<FlippedView>(Rect{0, 0, 20, 20});
  root->addSubview(plate({0, 0, 20, 5}, Color::red()));
  const auto faded = plate({0, 10, 20, 10}, ns::Color::makeSRGB(0, 0, 1, 1));
  faded->setAlphaValue(0.5);
  root->addSubview(faded);
  const auto bitmap = cached(*root);
  EXPECT_EQ(bitmap->pixelAt(3, 0), red) << "y = 0 of a flipped view is the top row";
  // Half of 255 is 127.5, stored as 128. The blue stays at 255, as a pixel's colour is given apart
  // from its alpha and not multiplied by it.
  EXPECT_EQ(bitmap->pixelAt(3, 19).alpha, 128);
  EXPECT_EQ(bitmap->pixelAt(3, 19).blue, 255);
  // Row 7 lies between the strips at rows 0 to 4 and 10 to 19. The root has no background, so it
  // stays transparent there.
  EXPECT_EQ(bitmap->pixelAt(3, 7), none);
}

TEST_F(ViewCachingTests, ALayersBorderLiesInsideItsBoundsOverItsSubviewsAndFollowsItsCorners) {
  const auto root = plate({0, 0, 60, 30}, Color::white());
  const auto square = plate({5, 5, 20, 20}, Color::red());
  square->layer()->setBorderWidth(3);
  square->layer()->setBorderColor(ns::Color::makeSRGB(0, 0, 1, 1));
  square->addSubview(plate({0, 0, 20, 20}, ns::Color::makeSRGB(0, 1, 0, 1)));
  const auto round = plate({35, 5, 20, 20}, Color::red());
  round->layer()->setCornerRadius(10);
  round->layer()->setBorderWidth(3);
  round->layer()->setBorderColor(Color::black());
  // Clear or without width: no border is drawn.
  const auto clear = plate({27, 0, 6, 6}, Color::red());
  clear->layer()->setBorderWidth(2);
  clear->layer()->setBorderColor(Color::clear());
  root->setSubviews({square, round, clear});

  const auto operations = root->display()->operations();
  // Three views have a border width, but the one whose border colour is clear records none.
  EXPECT_EQ(std::ranges::count(operations, std::string("border"), &ns::GraphicsContext::Operation::kind), 2);
  const auto bitmap = cached(*root);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(at(*bitmap, 4, 15), (ns::RGBAPixel{255, 255, 255, 255})) << "nothing outside the bounds";
  EXPECT_EQ(at(*bitmap, 5, 15), blue);
  EXPECT_EQ(at(*bitmap, 7, 15), blue);
  // The square starts at x = 5 and its border is 3 wide, so columns 5, 6 and 7 are blue and 8 is
  // the first to show the subview.
  EXPECT_EQ(at(*bitmap, 8, 15), green) << "the subview shows inside the border";
  EXPECT_EQ(at(*bitmap, 24, 24), blue) << "over the subview at the corner";
  EXPECT_EQ(at(*bitmap, 15, 15), green);

  // With radius 10 on a side of 20 the view is a circle around 45, 15. This pixel's middle is 9.5
  // away on both axes, about 13.4 in all, and so outside.
  EXPECT_EQ(at(*bitmap, 35, 24), (ns::RGBAPixel{255, 255, 255, 255})) << "the rounded corner is cut";
  EXPECT_EQ(at(*bitmap, 36, 15), (ns::RGBAPixel{0, 0, 0, 255}));
  EXPECT_EQ(at(*bitmap, 45, 6), (ns::RGBAPixel{0, 0, 0, 255}));
  EXPECT_EQ(at(*bitmap, 45, 15), red);
  // The pixel's middle is 6.5 from the centre on both axes, about 9.2 in all: between the inner
  // radius of 7 and the outer one of 10. With a square inner edge, which would leave 38 to 52
  // across free, it would be red.
  EXPECT_EQ(at(*bitmap, 38, 21), (ns::RGBAPixel{0, 0, 0, 255})) << "the inner edge is rounded too";
  EXPECT_EQ(at(*bitmap, 29, 3), red);

  // A border wider than half the view covers all of it.
  square->layer()->setBorderWidth(50);
  // Half the side is 10, so a width of 50 meets in the middle and even the centre turns blue.
  EXPECT_EQ(at(*cached(*root), 15, 15), blue);
  // Values without a shape: a radius that is not a number keeps the square, an endless width draws nothing.
  square->layer()->setCornerRadius(std::nan(""));
  square->layer()->setBorderWidth(3);
  // The corner pixel is still painted, so the radius that is not a number was taken as no
  // rounding.
  EXPECT_EQ(at(*cached(*root), 5, 5), blue);
  square->layer()->setBorderWidth(INFINITY);
  EXPECT_EQ(at(*cached(*root), 5, 5), green);
}

TEST_F(ViewCachingTests, LabelsDrawTheirTextInTheirFontAndColour) {
  // The columns and rows that hold ink of the text colour.
  const auto ink = [](const ns::BitmapImageRep& bitmap) {
    // The limits start out reversed, so the first pixel with ink sets all four. When none is found
    // maxX is still -1, and the result is an empty rectangle.
    std::int64_t minX = bitmap.pixelsWide(), maxX = -1, minY = bitmap.pixelsHigh(), maxY = -1;
    for (std::int64_t y = 0; y < bitmap.pixelsHigh(); ++y)
      for (std::int64_t x = 0; x < bitmap.pixelsWide(); ++x)
        if (const auto p = bitmap.pixelAt(x, y); p.alpha > 0) {
          // The soft edges of the glyphs vary in alpha, not in colour, so this holds for partly
          // covered pixels too.
          EXPECT_EQ(p.red, 255) << "only the text colour";
          EXPECT_EQ(p.green, 0);
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Both ends are pixels that hold ink, hence the + 1: ink from column 3 to column 5 is 3 wide.
    return maxX < 0 ? Rect{} : Rect(double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1));
  };
  const auto label = [](double size) {
    auto field = ns::TextField::makeLabel("Wide label");
    field->setFont(ns::Font::systemFont(size));
    field->setTextColor(Color::red());
    field->setFrame({0, 0, 200, 40});
    return field;
  };
  const auto small = label(12), large = label(24);
  const Rect smallInk = ink(*cached(*small)), largeInk = ink(*cached(*large));
  // Stops the test before the division below if the small label left little or no ink.
  ASSERT_GT(smallInk.width(), 20);
  // Twice the font size should give twice the width. The tolerance leaves room for edges that fall
  // on whole pixels and for spacing that does not scale exactly.
  EXPECT_NEAR(largeInk.width() / smallInk.width(), 2, 0.25) << "the font's size shows";
  EXPECT_GE(smallInk.minX(), 2) << "inside the cell's margin";
  EXPECT_LT(smallInk.minY(), 8) << "from the top";
  EXPECT_EQ(small->display()->operations().front().font, small->font());

  // A field without text or placeholder, and without background, paints nothing.
  const auto empty = ns::TextField::make({0, 0, 100, 22});
  // The helper counts each pixel that is not fully transparent as ink, so a drawn background would
  // be taken for text.
  empty->textFieldCell()->setDrawsBackground(false);
  EXPECT_EQ(ink(*cached(*empty)).width(), 0);
}

TEST_F(ViewCachingTests, AnImageViewShowsItsImageCentredAndNeverScaledUp) {
  auto pixels = ns::BitmapImageRep::make(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels->setPixel(x, y, green);
  const auto image = ns::Image::make({4, 4});
  image->addRepresentation(pixels);
  const auto view = ns::ImageView::makeWithImage(image);
  view->setFrame({0, 0, 20, 10});
  const auto bitmap = cached(*view);
  // An image of 4 by 4 centred in 20 by 10 leaves (20 - 4) / 2 = 8 on each side and (10 - 4) / 2 =
  // 3 above and below. It covers 8 to 12 and 3 to 7, so these two pixels are its opposite corners,
  // and the next two lie just outside it.
  EXPECT_EQ(at(*bitmap, 8, 3), green);
  EXPECT_EQ(at(*bitmap, 11, 6), green);
  EXPECT_EQ(at(*bitmap, 7, 5), none);
  EXPECT_EQ(at(*bitmap, 12, 5), none);
  view->setFrame({0, 0, 2, 2});
  EXPECT_EQ(cached(*view)->pixelAt(0, 0), green) << "scaled down to fit";
}

TEST_F(ViewCachingTests, ACustomBoxIsFilledAndFramedInItsColours) {
  const auto box = ns::Box::make({0, 0, 10, 10}, ns::Box::BoxType::custom);
  objc::send(objc::Value(box), "setFillColor:", Color::red());
  objc::send(objc::Value(box), "setBorderWidth:", 2.0);
  objc::send(objc::Value(box), "setBorderColor:", ns::Color::makeSRGB(0, 0, 1, 1));
  const auto bitmap = cached(*box);
  EXPECT_EQ(at(*bitmap, 5, 5), red);
  EXPECT_EQ(at(*bitmap, 1, 5), blue);
  EXPECT_EQ(at(*bitmap, 5, 8), blue);
  // The frame is 2 wide and lies inside the box: it takes pixels 0 and 1, and 8 and 9 on the far
  // side. At 2, 2 the fill begins.
  EXPECT_EQ(at(*bitmap, 2, 2), red);
  objc::send(objc::Value(box), "setBorderWidth:", std::nan(""));
  EXPECT_EQ(at(*cached(*box), 0, 0), red) << "no frame of no width";
}

// Records the mouse buttons that reach it along the responder chain.
class ButtonRecorder final : public ns::Responder {
 public:
  // None of these overrides calls the base class, so an event ends here and is seen once.
  void rightMouseDown(const objc::Ref<ns::Event>& event) override { seen.emplace_back("right down", event->buttonNumber()); }
  void rightMouseUp(const objc::Ref<ns::Event>& event) override { seen.emplace_back("right up", event->buttonNumber()); }
  void otherMouseDown(const objc::Ref<ns::Event>& event) override { seen.emplace_back("other down", event->buttonNumber()); }
  void otherMouseUp(const objc::Ref<ns::Event>& event) override { seen.emplace_back("other up", event->buttonNumber()); }
  std::vector<std::pair<std::string, std::int64_t>> seen;
};

TEST_F(ViewTests, RightAndOtherButtonsTravelTheResponderChainWithTheirButtonNumbers) {
  auto view = View::make({0, 0, 10, 10});
  auto recorder = std::make_shared<ButtonRecorder>();
  // The view has no menu, so even the right-button press is passed on to this responder instead of
  // opening one.
  view->setNextResponder(recorder);
  const auto event = [](ns::Event::Type type, std::int64_t button) {
    ns::Event::Fields fields;
    fields.type = type;
    fields.buttonNumber = button;
    return ns::Event::make(std::move(fields));
  };
  objc::send(view, "rightMouseDown:", event(ns::Event::Type::rightMouseDown, -1));
  objc::send(view, "rightMouseUp:", event(ns::Event::Type::rightMouseUp, -1));
  objc::send(view, "otherMouseDown:", event(ns::Event::Type::otherMouseDown, -1));
  objc::send(view, "otherMouseUp:", event(ns::Event::Type::otherMouseUp, 4));
  // An event made with -1 takes its number from its type, 1 for the right button and 2 for the
  // others. A number that is given, such as 4, is kept.
  EXPECT_EQ(recorder->seen, (std::vector<std::pair<std::string, std::int64_t>>{
                                {"right down", 1}, {"right up", 1}, {"other down", 2}, {"other up", 4}}));
  const auto left = ns::Event::mouseEvent(1, {}, 0, 0, 0, 1, 0);
  EXPECT_EQ(objc::send<std::int64_t>(left, "buttonNumber"), 0);
  const auto other = ns::Event::mouseEvent(25, {}, 0, 0, 0, 1, 0);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->buttonNumber(), 2);
  // A type number that stands for no mouse event gives no event, so callers must check the result.
  EXPECT_FALSE(ns::Event::mouseEvent(24, {}, 0, 0, 0, 1, 0));

  // The menu hook is there for subclasses and changes nothing by itself.
  auto menu = ns::Menu::make();
  menu->addItemWithTitle("Item", std::nullopt, "");
  objc::send(view, "willOpenMenu:withEvent:", menu, left);
  EXPECT_EQ(menu->numberOfItems(), 1);
  EXPECT_FALSE(menu->itemAtIndex(0)->isHidden());
}

TEST_F(ViewTests, AViewPinnedOnAllFourEdgesFillsItsSuperviewOnEveryResize) {
  struct Flipped final : View {
    using View::View;
    bool isFlipped() const override { return true; }
  };
  for (const bool flipped : {false, true}) {
    const objc::Ref<View> parent = flipped ? std::make_shared<Flipped>(Rect{0, 0, 200, 100}) : View::make({0, 0, 200, 100});
    const auto child = View::make({1, 2, 3, 4});
    parent->addSubview(child);
    const auto pin = [](const objc::Ref<ns::LayoutAnchor>& a, const objc::Ref<ns::LayoutAnchor>& b, double constant) {
      const auto constraint = a->constraintEqualToAnchor(b);
      // The constant is set before the constraint becomes active. Activating the fourth pin lays
      // the child out at once, and a constant set after that would wait for the next resize.
      constraint->setConstant(constant);
      constraint->setActive(true);
    };
    pin(child->leadingAnchor(), parent->leadingAnchor(), 10);
    // Here the parent's edge comes first, so the positive constant is again an inset: the child's
    // right edge is 10 short of the parent's.
    pin(parent->trailingAnchor(), child->trailingAnchor(), 10);
    pin(child->topAnchor(), parent->topAnchor(), 5);
    EXPECT_EQ(child->frame(), Rect(1, 2, 3, 4)) << "three edges lay nothing out";
    pin(parent->bottomAnchor(), child->bottomAnchor(), 15);
    // The insets leave 200 - 10 - 10 = 180 across and 100 - 5 - 15 = 80 up. The y origin is the
    // distance from the edge where the axis starts: 15 from the bottom when unflipped, 5 from the
    // top when flipped.
    EXPECT_EQ(child->frame(), Rect(10, flipped ? 5 : 15, 180, 80)) << flipped;
    parent->setFrameSize({100, 40});
    EXPECT_EQ(child->frame(), Rect(10, flipped ? 5 : 15, 80, 20)) << flipped;
    // Both axes would come out at 10 - 20 = -10; the size stops at zero.
    parent->setFrameSize({10, 10});
    EXPECT_EQ(child->frame().size, ns::Size(0, 0)) << "insets larger than the view leave nothing";
  }
}

}  // namespace
