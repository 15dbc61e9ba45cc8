/*
 * Tests the view helpers for line colours, edge pinning, recursive listing, focus and screenshots,
 * and then asks the C bridge whether the registered selectors can be found. Tests that need a
 * window or the application share a fixture that resets the application after each. The colour
 * cached for the life of the process shapes the tests too: the one for older systems runs in a
 * process of its own.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

namespace {

using objc::Ref;
using ns::LayoutAnchor;
using ns::View;

// The appearance is set on the view itself, so its effective appearance does not depend on a
// window or the application.
Ref<ns::View> viewIn(const Ref<ns::Appearance>& appearance) {
  const auto view = ns::View::make();
  view->setAppearance(appearance);
  return view;
}

TEST(ViewAdditionsTests, LineColoursFollowTheViewsAppearance) {
  const auto dark = viewIn(ns::Appearance::darkAqua());
  const auto light = viewIn(ns::Appearance::aqua());
  EXPECT_TRUE(vx_hasDarkEffectiveAppearance(*dark));
  EXPECT_FALSE(vx_hasDarkEffectiveAppearance(*light));
  EXPECT_DOUBLE_EQ(vx_activeLineColor(*dark)->whiteComponent(), 0.34);
  EXPECT_DOUBLE_EQ(vx_activeLineColor(*light)->whiteComponent(), 0.65);
  // Compares references: two different dark views must get the very same colour object, not just
  // an equal one.
  EXPECT_EQ(vx_activeLineColor(*dark), vx_activeLineColor(*viewIn(ns::Appearance::darkAqua())));
  EXPECT_EQ(vx_inactiveLineColor(*light), vx_activeLineColor(*light));

  const objc::Value cls(objc::getClass("NSColor"));
  // The same colours are reachable from the colour class, with the view passed as the argument.
  EXPECT_EQ(objc::send<Ref<ns::Color>>(cls, "vx_activeLineColorForView:", dark), vx_activeLineColor(*dark));
  EXPECT_EQ(objc::send<Ref<ns::Color>>(cls, "vx_inactiveLineColorForView:", light), vx_activeLineColor(*light));
  EXPECT_TRUE(objc::send<bool>(dark, "vx_hasDarkEffectiveAppearance"));
  EXPECT_EQ(vx_activeLineColorForView(dark), vx_activeLineColor(*dark));
  EXPECT_EQ(vx_inactiveLineColorForView(nullptr), nullptr);
}

TEST(ViewAdditionsTests, BeforeVersion11TheLightLineIsTheSystemGrey) {
  // In this style the child runs the test program afresh. A plain fork would inherit a light
  // colour already made by an earlier test, and the version set in the child would come too late.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A process of its own, since the colour is made once.
  EXPECT_EXIT(
      {
        ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 7});
        std::exit(vx_activeLineColor(*viewIn(ns::Appearance::aqua())) == ns::Color::gray() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

class ViewAdditionsInWindowTests : public ::testing::Test {
 protected:
  // The body of the destructor runs before members are destroyed, so the application is reset
  // while the window still exists.
  ~ViewAdditionsInWindowTests() override { ns::Application::shared()->reset(); }
  objc::Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
};

// "first.edge = second.edge" for each constraint, with the items named by the test.
std::vector<std::string> described(const std::vector<objc::Ref<ns::LayoutConstraint>>& constraints,
                                   const std::map<const objc::Object*, std::string>& names) {
  // The attribute's number is the index into the names: 1 is left and 4 is bottom, with nothing at
  // 0. An item the test has not named shows up as "?".
  const auto edge = [&](const objc::Ref<LayoutAnchor>& anchor) {
    static const char* edges[] = {"", "left", "right", "top", "bottom"};
    const auto item = anchor->item();
    const auto name = names.find(item.get());
    return (name == names.end() ? std::string("?") : name->second) + "." + edges[static_cast<int>(anchor->attribute())];
  };
  std::vector<std::string> lines;
  for (const auto& c : constraints) lines.push_back(edge(c->firstAnchor()) + " = " + edge(c->secondAnchor()));
  return lines;
}

TEST_F(ViewAdditionsInWindowTests, AnchoringPinsTheFourEdges) {
  const auto superview = View::make({0, 0, 400, 300});
  const auto view = View::make({10, 10, 100, 100});
  const auto other = View::make({0, 0, 5, 5});
  window_->contentView()->addSubview(superview);
  superview->addSubview(view);
  superview->addSubview(other);
  const std::map<const objc::Object*, std::string> names{
      {superview.get(), "super"}, {view.get(), "view"}, {other.get(), "other"},
      {window_->contentLayoutGuide().get(), "guide"}};

  // A constraint that has nothing to do with the view, put there so that its survival, and later
  // its removal, can be seen.
  other->topAnchor()->constraintEqualToAnchor(superview->topAnchor())->setActive(true);
  objc::send(objc::Value(view), "vx_anchorToSuperview");
  EXPECT_EQ(described(superview->constraints(), names),
            (std::vector<std::string>{"other.top = super.top", "super.top = view.top", "super.right = view.right",
                                      "super.bottom = view.bottom", "super.left = view.left"}));

  // Removing all takes every constraint the superview held; the guide's top lives higher up.
  vx_anchorToSuperview(*view, true, true);
  // The superview held five constraints: this sibling's and the view's four pins. They are gone,
  // and three new pins remain, since the top one is held elsewhere.
  EXPECT_EQ(described(superview->constraints(), names),
            (std::vector<std::string>{"super.right = view.right", "super.bottom = view.bottom", "super.left = view.left"}));
  // The guide belongs to the window and not to the superview, so the closest common holder of
  // guide and view is the window's frame view.
  EXPECT_EQ(described(window_->frameView()->constraints(), names), std::vector<std::string>{"guide.top = view.top"});

  // Without a window there is no guide and so no top constraint; without a superview, nothing.
  const auto loose = View::make({0, 0, 10, 10});
  // The parent of this child is in no window, so asking for the guide leaves the right, bottom and
  // left pins: three constraints.
  const auto child = View::make({0, 0, 1, 1});
  loose->addSubview(child);
  objc::send(objc::Value(child), "vx_anchorToSuperviewUsingTopContentLayoutGuideAnchor:removeAllConstraintsFromSuperview:",
             true, false);
  EXPECT_EQ(loose->constraints().size(), 3u);
  // Here the parent itself is the one to pin; it has no superview, so the call returns before
  // touching its constraints.
  vx_anchorToSuperview(*loose);
  EXPECT_EQ(loose->constraints().size(), 3u);
  const auto first = loose->constraints().front();
  // Deactivating takes the constraint off the view that held it, so the count drops from 3 to 2.
  first->setActive(false);
  EXPECT_EQ(loose->constraints().size(), 2u);
  EXPECT_FALSE(first->isActive());
}

TEST_F(ViewAdditionsInWindowTests, RecursiveSubviewsListChildrenFirst) {
  const auto root = View::make();
  const auto a = View::make(), b = View::make(), a1 = View::make(), b1 = View::make(), a11 = View::make();
  root->addSubview(a);
  root->addSubview(b);
  a->addSubview(a1);
  b->addSubview(b1);
  a1->addSubview(a11);
  // The grandchild a11 comes before b1, because a's whole list is finished before b's begins.
  EXPECT_EQ(vx_subviewsRecursive(*root, true), (std::vector<objc::Ref<View>>{a, b, a1, a11, b1}));
  EXPECT_EQ(objc::send<std::vector<objc::Ref<View>>>(objc::Value(root), "vx_subviewsRecursive:", false),
            (std::vector<objc::Ref<View>>{a, b}));
}

TEST_F(ViewAdditionsInWindowTests, AFieldBeingEditedCountsAsItsOwnFirstResponder) {
  const auto box = View::make({0, 0, 300, 100});
  const auto field = ns::TextField::make({10, 10, 200, 22});
  window_->contentView()->addSubview(box);
  box->addSubview(field);
  EXPECT_FALSE(vx_isViewOrDescendantFirstResponder(*box));
  // Focusing the field starts editing, and from then on the first responder is the field's editor.
  // The field and the box around it must both still answer true.
  ASSERT_TRUE(window_->makeFirstResponder(field));
  EXPECT_TRUE(vx_isViewOrDescendantFirstResponder(*field));
  EXPECT_TRUE(objc::send<bool>(objc::Value(box), "vx_isViewOrDescendantFirstResponder"));
  // A view without a window answers false even while another view has the focus.
  EXPECT_FALSE(vx_isViewOrDescendantFirstResponder(*View::make()));
  window_->makeFirstResponder(nullptr);
  EXPECT_FALSE(vx_isViewOrDescendantFirstResponder(*box));
}

TEST_F(ViewAdditionsInWindowTests, AScreenshotShowsTheViewTreeAtTheScreensScale) {
  // Two coloured boxes and a label, in a window on the default screen (scale 2).
  const auto tree = View::make({20, 20, 120, 60});
  // A custom box with no border is a flat area of one colour, so its pixels can be compared
  // exactly.
  const auto fill = [](ns::Rect frame, const objc::Ref<ns::Color>& colour) {
    const auto box = ns::Box::make(frame, ns::Box::BoxType::custom);
    box->setFillColor(colour);
    box->setBorderWidth(0);
    return box;
  };
  // The white box fills the whole tree and is added first, so the later views are drawn over it
  // and bare spots are white.
  tree->addSubview(fill({0, 0, 120, 60}, ns::Color::white()));
  tree->addSubview(fill({10, 10, 30, 20}, ns::Color::makeSRGB(1, 0, 0, 1)));
  tree->addSubview(fill({80, 30, 30, 20}, ns::Color::makeSRGB(0, 0.5, 1, 1)));
  const auto label = ns::TextField::makeLabel("Label");
  // The label takes x from 10 to 80 and y from 36 to 56, above the red box, which ends at 30, and
  // left of the blue one, which starts at 80.
  label->setFrame({10, 36, 70, 20});
  tree->addSubview(label);
  window_->contentView()->addSubview(tree);

  const auto image = objc::send<objc::Ref<ns::Image>>(objc::Value(tree), "vx_screenshot");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ns::Size{120, 60}));
  ASSERT_EQ(image->representations().size(), 1u);
  const auto bitmap = std::dynamic_pointer_cast<ns::BitmapImageRep>(image->representations()[0]);
  ASSERT_TRUE(bitmap);
  // Twice the 120 by 60 points, as the screen's scale is 2, while the image's own size stays in
  // points.
  ASSERT_EQ(bitmap->pixelsWide(), 240);
  ASSERT_EQ(bitmap->pixelsHigh(), 120);
  // A point (x, y) of the unflipped tree is pixel (2x, 2 (60 - y) - 1) counted from the top.
  const auto at = [&](double x, double y) {
    // The point (11, 11) becomes column 22 and row 2 * 49 - 1 = 97. Taking 1 off picks the row
    // just above the point; without it, y = 0 would give row 120, one past the last.
    return bitmap->pixelAt(static_cast<std::int64_t>(2 * x), static_cast<std::int64_t>(2 * (60 - y)) - 1);
  };
  EXPECT_EQ(at(11, 11), (ns::RGBAPixel{255, 0, 0, 255}));
  // The red box ends at x = 40 and y = 30, so this is its last pixel in that corner, and the next
  // check lies just outside. Together they catch a picture that is shifted or flipped.
  EXPECT_EQ(at(39.5, 29.5), (ns::RGBAPixel{255, 0, 0, 255}));
  EXPECT_EQ(at(40.5, 30.5), (ns::RGBAPixel{255, 255, 255, 255}));
  // A green of 0.5 is 127.5 of 255 and is expected to round up to 128.
  EXPECT_EQ(at(95, 40), (ns::RGBAPixel{0, 128, 255, 255}));
  EXPECT_EQ(at(60, 5), (ns::RGBAPixel{255, 255, 255, 255}));
  // The label's text darkens some of its pixels, and none outside it.
  int dark = 0;
  // Half-point steps visit each pixel of the label once: 140 columns by 40 rows. Stopping short of
  // x = 80 matters, since the blue box has no red and would be counted as dark.
  for (double x = 10; x < 80; x += 0.5)
    for (double y = 36; y < 56; y += 0.5) dark += at(x, y).red < 128;
  // A low bound, enough to show that text was drawn without fixing the exact shapes of the
  // letters.
  EXPECT_GT(dark, 20);

  const auto png = bitmap->pngData();
  ASSERT_TRUE(png);
  // Writes the picture out for a person to look at, and only when the variable names a folder; an
  // ordinary run leaves no file behind.
  if (const char* folder = std::getenv("CORVIX_SCREENSHOT_DIR"); folder && *folder) {
    std::ofstream out(std::filesystem::path(folder) / "view-screenshot.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }

  // Empty bounds give no image.
  EXPECT_FALSE(vx_screenshot(*View::make()));
  EXPECT_TRUE(objc::send(objc::Value(View::make()), "vx_screenshot").isNil());
}

// Selectors are found by their spelling at run time, so a renamed or unregistered one would fail
// at the call and not at compile time. This list holds the exact names, colons included.
TEST_F(ViewAdditionsInWindowTests, TheManagedProgramReachesEveryAdditionByClassAndSelector) {
  const struct {
    const char* cls;
    std::vector<const char*> selectors;
  } cases[] = {
      {"NSWindow",
       {"vx_shake", "vx_shakeWithNumberOfShakes:durationOfShake:vigourOfShake:", "vx_hasDarkEffectiveAppearance",
        "vx_endEditingGracefully", "vx_titlebarContainerView", "vx_titlebarView", "vx_drawsBottomSeparator",
        "setVx_drawsBottomSeparator:", "vx_centerRelativeToParent:", "vx_isInFullScreenMode",
        "vx_toggleFullScreenSynchronously:", "vx_isTextFieldFirstResponder:", "vx_isTextViewFirstResponder:",
        "vx_firstResponderTextField", "vx_firstResponderTextView"}},
      {"NSView",
       {"vx_hasDarkEffectiveAppearance", "vx_activeLineColor", "vx_inactiveLineColor",
        "vx_isViewOrDescendantFirstResponder", "vx_anchorToSuperview",
        "vx_anchorToSuperviewUsingTopContentLayoutGuideAnchor:removeAllConstraintsFromSuperview:",
        "vx_screenshot", "vx_subviewsRecursive:"}},
      {"NSButton", {"vx_setEscapeAsKeyEquivalent", "vx_setReturnAsKeyEquivalent"}},
      {"NSTextField", {"vx_storeSelectedRange", "vx_restoreSelectedRange", "vx_restoreSelectedRangeFallbackTo:"}},
      {"NSScreen", {"vx_screenNumber", "vx_screenName", "vx_topLeftFrame"}},
  };
  for (const auto& c : cases) {
    vx_value* cls = vx_class(c.cls);
    // Screens are the model's own: the main one stands for them all.
    vx_value* object = vx_send(cls, std::string(c.cls) == "NSScreen" ? "mainScreen" : "new", nullptr, 0, nullptr);
    // Stops the test when there is no object to ask, as the selector checks below would say
    // nothing useful then.
    ASSERT_EQ(vx_kind_of(object), VX_OBJECT) << c.cls;
    for (const char* selector : c.selectors) EXPECT_TRUE(vx_responds(object, selector)) << c.cls << " " << selector;
    // The bridge hands out plain pointers, so the object and its class are released by hand once
    // the selectors have been checked.
    vx_release(object);
    vx_release(cls);
  }
  // These selectors belong to the screen class itself, so the class value is asked and no instance
  // is needed.
  vx_value* screen = vx_class("NSScreen");
  for (const char* selector : {"vx_allScreensHaveSameBackingScaleFactor", "vx_frameOfAllScreens", "vx_leftMostScreen",
                               "vx_screenAtTopPosition", "vx_highestScreen", "vx_lowestScreen", "vx_screenWithDisplayID:"})
    EXPECT_TRUE(vx_responds(screen, selector)) << selector;
  vx_release(screen);
}

}  // namespace
