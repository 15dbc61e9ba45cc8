/*
 * Tests the overlay from the arithmetic of its card up to clicks, keys and messages sent by
 * selector. The fixture puts a parent view of 800 by 600 in a visible window; tests that show an
 * alert there find the overlay among the parent's subviews and press buttons through the driver or
 * send the dismiss message themselves. The system version and the application's appearance outlive
 * a test, so TearDown resets both, and a test may change them without affecting the next one.
 */
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXViewModalAlertView.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertDimmingView.h"
#include "CorvixNativeUI/Alerts/ViewModalSheet/ViewModalAlertAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

// A view that counts the mouse events that reach it.
class CountingView final : public ns::View {
 public:
  using ns::View::View;
  // Events are counted and not passed on to the base class.
  void mouseDown(const objc::Ref<ns::Event>&) override { ++events; }
  void rightMouseDown(const objc::Ref<ns::Event>&) override { ++events; }
  void mouseMoved(const objc::Ref<ns::Event>&) override { ++events; }
  int events = 0;
};

class VXViewModalAlertViewTests : public testing::Test {
 protected:
  // The window has to be visible, because showing an alert moves the focus only in a visible
  // window.
  void SetUp() override {
    window->setContentView(parent);
    window->makeKeyAndOrderFront();
  }
  void TearDown() override {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
    ns::Application::shared()->setAppearance(nullptr);
    window->close();
  }
  // Buttons answer in the order of the titles: 1000 for the first, 1001 for the second. An empty
  // list leaves the alert without buttons until its layout adds one.
  static objc::Ref<ns::Alert> alertWith(std::initializer_list<const char*> titles) {
    const auto alert = ns::Alert::make();
    alert->setMessageText("Disconnect the session?");
    for (const char* title : titles) alert->addButton(title);
    return alert;
  }
  // Looks at direct subviews only and returns the first overlay, so null means that no alert is
  // shown over the view.
  objc::Ref<VXViewModalAlertView> overlayIn(const objc::Ref<ns::View>& view) const {
    for (const auto& subview : view->subviews())
      if (auto overlay = std::dynamic_pointer_cast<VXViewModalAlertView>(subview)) return overlay;
    return nullptr;
  }

  UserDriver driver;
  const objc::Ref<ns::Window> window = ns::Window::make({0, 0, 800, 600});
  const objc::Ref<CountingView> parent = std::make_shared<CountingView>(ns::Rect{0, 0, 800, 600});
};

TEST_F(VXViewModalAlertViewTests, TheCardIsPlacedByEitherRuleInWholePoints) {
  struct Case {
    ns::Size overlay, wrapper;
    bool centred;
    ns::Point origin;
  };
  // The first case leaves 380 and 449 points, halved to 190 and 224.5. Uncentred cards take the
  // whole height difference, 600 - 150 = 450. The last two cards are larger than their overlay, so
  // their origins are negative.
  for (const auto& c : {Case{{800, 600}, {420, 151}, true, {190, 225}},  // 224.5 goes up
                        Case{{801, 600}, {420, 150}, true, {191, 225}},  // 190.5 goes up
                        Case{{800, 600}, {420, 150}, false, {190, 450}},
                        Case{{300, 100}, {421, 150}, true, {-61, -25}},  // -60.5 and -25 away from zero
                        Case{{300, 100}, {420, 150}, false, {-60, -50}}}) {
    // Compared exactly below: rounded results of this size have no error in a double.
    const auto origin = VXViewModalAlertView::wrapperOrigin(c.overlay, c.wrapper, c.centred);
    EXPECT_EQ(origin.x, c.origin.x) << c.overlay.width << " " << c.wrapper.width;
    EXPECT_EQ(origin.y, c.origin.y) << c.overlay.height << " " << c.wrapper.height << " " << c.centred;
  }
}

TEST_F(VXViewModalAlertViewTests, TheOverlayIsBuiltForTheRunningSystem) {
  for (const bool bigSur : {true, false}) {
    // 11.0.0 is the very version at which the layout changes; 10.15.7 lies below it.
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(bigSur ? ns::OperatingSystemVersion{11, 0, 0}
                                                                     : ns::OperatingSystemVersion{10, 15, 7});
    const auto alert = alertWith({"Disconnect", "Cancel"});
    // The comma operator runs the layout first. The content must be read before make, which takes
    // it out of the alert's window.
    const auto content = (alert->layout(), alert->window()->contentView());
    const auto overlay = VXViewModalAlertView::make(alert, parent);
    EXPECT_EQ(overlay->frame(), parent->bounds());
    // 63 is 1 + 2 + 4 + 8 + 16 + 32, every margin and both sizes.
    EXPECT_EQ(overlay->autoresizingMask(), 63u);
    const auto& card = overlay->wrapperView();
    EXPECT_EQ(card->subviews(), std::vector<objc::Ref<ns::View>>{content}) << "the content moved to the card";
    EXPECT_NE(alert->window()->contentView(), content);
    EXPECT_EQ(card->frame().size, content->frame().size);
    // The four margins without 2 and 16, the size bits: the card must not stretch.
    EXPECT_EQ(card->autoresizingMask(), 1u | 4u | 8u | 32u);
    const auto& veil = overlay->dimmingView();
    EXPECT_EQ(veil->frame(), overlay->bounds());
    EXPECT_EQ(veil->appearance(), parent->effectiveAppearance());
    if (bigSur) {
      const auto material = std::dynamic_pointer_cast<VXAlertDimmingViewBigSur>(veil);
      ASSERT_NE(material, nullptr);
      EXPECT_EQ(material->blendingMode(), 0);
      EXPECT_EQ(material->material(), 30);
      // Here the card is inside the veil, so the veil is the overlay's only subview.
      EXPECT_EQ(overlay->subviews(), std::vector<objc::Ref<ns::View>>{veil});
      EXPECT_EQ(card->superview(), veil);
    } else {
      ASSERT_NE(std::dynamic_pointer_cast<VXAlertDimmingView>(veil), nullptr);
      // Order matters: a later subview is drawn above an earlier one, so the card has to follow
      // the veil.
      EXPECT_EQ(overlay->subviews(), (std::vector<objc::Ref<ns::View>>{veil, card}));
    }
    EXPECT_EQ(card->frame().origin, VXViewModalAlertView::wrapperOrigin({800, 600}, card->frame().size, bigSur));
    const auto& shadow = card->shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->shadowOffset(), (ns::Size{0, -7}));
    EXPECT_EQ(shadow->shadowBlurRadius(), 15);
    EXPECT_DOUBLE_EQ(shadow->shadowColor()->alphaComponent(), 0.3);
    EXPECT_EQ(card->layer()->cornerRadius(), 7);
    EXPECT_EQ(card->layer()->borderWidth(), 1);
  }
}

TEST_F(VXViewModalAlertViewTests, AnAppearanceSwitchRecoloursTheVeilAndTheCardButNotTheBorder) {
  // Any version below 11 selects the veil whose layer colour is checked here.
  ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 0});
  ns::Application::shared()->setAppearance(ns::Appearance::aqua());
  vx_beginSheetModalForView(alertWith({"OK"}), parent, nullptr);
  const auto overlay = overlayIn(parent);
  ASSERT_NE(overlay, nullptr);
  const auto veil = overlay->dimmingView()->layer();
  const auto card = overlay->wrapperView()->layer();
  // Kept from before the switch, to be compared with the border afterwards.
  const auto border = card->borderColor();
  EXPECT_NEAR(veil->backgroundColor()->alphaComponent(), 0.75, 1e-9);
  EXPECT_NEAR(veil->backgroundColor()->redComponent(), 0.925, 1e-9);
  EXPECT_NEAR(card->backgroundColor()->redComponent(), 0.925, 1e-9);

  // The veil took the parent's appearance when built; a switch reaches it through the parent.
  parent->setAppearance(ns::Appearance::darkAqua());
  // An appearance set on the veil itself wins over an inherited one; clearing it lets the parent's
  // dark appearance through.
  overlay->dimmingView()->setAppearance(nullptr);
  EXPECT_NEAR(veil->backgroundColor()->redComponent(), 0.196, 1e-9);
  EXPECT_NEAR(veil->backgroundColor()->alphaComponent(), 0.75, 1e-9);
  EXPECT_NEAR(card->backgroundColor()->redComponent(), 0.196, 1e-9);
  EXPECT_EQ(card->borderColor(), border);
}

TEST_F(VXViewModalAlertViewTests, AResizedParentStaysCoveredWithTheCardCentred) {
  vx_beginSheetModalForView(alertWith({"OK"}), parent, nullptr);
  const auto overlay = overlayIn(parent);
  const auto card = overlay->wrapperView();
  const auto size = card->frame().size;
  const auto margins = [&] {
    // The card's superview is the veil or the overlay, depending on the system, so its rectangle
    // is converted to the overlay's coordinates before the margins are measured.
    const auto frame = card->convertRectToView(card->bounds(), overlay);
    return std::array{frame.minX(), overlay->bounds().width() - frame.maxX(), frame.minY(),
                      overlay->bounds().height() - frame.maxY()};
  };
  const auto before = margins();
  // The parent grows by 200 points in width and 100 in height, which should add 100 to each side
  // margin and 50 to each of the others. Half a point is allowed for rounding.
  parent->setFrameSize({1000, 700});
  EXPECT_EQ(overlay->frame(), (ns::Rect{0, 0, 1000, 700}));
  EXPECT_EQ(overlay->dimmingView()->frame(), (ns::Rect{0, 0, 1000, 700}));
  EXPECT_EQ(card->frame().size, size);
  const auto after = margins();
  // Each pair of margins takes the growth about evenly.
  EXPECT_NEAR(after[0] - before[0], 100, 0.5);
  EXPECT_NEAR(after[1] - before[1], 100, 0.5);
  EXPECT_NEAR(after[2] - before[2], 50, 0.5);
  EXPECT_NEAR(after[3] - before[3], 50, 0.5);
}

TEST_F(VXViewModalAlertViewTests, TheVeilSwallowsTheMouseAndEscapeOnlyBeeps) {
  parent->addSubview(std::make_shared<CountingView>(ns::Rect{0, 0, 100, 100}));
  // The overlay is not shown yet, so the first subview is the view just added.
  const auto below = std::static_pointer_cast<CountingView>(parent->subviews().front());
  const auto alert = alertWith({"Disconnect", "Keep"});
  vx_beginSheetModalForView(alert, parent, nullptr);
  const auto overlay = overlayIn(parent);
  // The point lies within the small view's 100 by 100 points and outside the card, so only the
  // veil can keep the click from it.
  driver.clickAt(window, {10, 10});
  driver.moveMouseWithin(overlay->dimmingView());
  // Sent straight to the veil as well: a responder passes unhandled mouse events up the chain, and
  // these must not reach the parent that way.
  for (const char* selector : {"mouseDown:", "rightMouseDown:", "otherMouseDown:", "mouseMoved:", "mouseEntered:", "mouseExited:"})
    objc::send<void>(objc::Value(overlay->dimmingView()), selector, ns::Event::make({}));
  EXPECT_EQ(below->events + parent->events, 0);
  EXPECT_TRUE(objc::send<bool>(objc::Value(overlay->dimmingView()), "acceptsFirstMouse:", objc::Value()));
  EXPECT_FALSE(overlay->dimmingView()->acceptsFirstResponder());

  // Counted as a difference, since earlier beeps may be included in the total.
  const auto beeps = ns::beepCount();
  driver.pressKey(window, "\x1b", 53);
  EXPECT_EQ(ns::beepCount(), beeps + 1);
  EXPECT_EQ(overlayIn(parent), overlay) << "the alert stays";

  const auto keep = UserDriver::findControl(overlay->wrapperView(), "Keep");
  // A null view converts to window coordinates, which is what the click is given in.
  driver.clickAt(window, keep->convertPointToView({keep->bounds().midX(), keep->bounds().midY()}, nullptr));
  EXPECT_EQ(overlayIn(parent), nullptr) << "a click on a button of the card works";
}

TEST_F(VXViewModalAlertViewTests, TheLastButtonBecomesFirstResponderOnlyInAVisibleWindow) {
  const auto alert = alertWith({"One", "Two", "Three"});
  vx_beginSheetModalForView(alert, parent, nullptr);
  EXPECT_EQ(window->firstResponder(), alert->buttons().back());

  // Never ordered front, so showing an alert in it must leave the first responder as it was, the
  // window itself.
  const auto hidden = ns::Window::make({0, 0, 400, 300});
  const auto view = ns::View::make({0, 0, 400, 300});
  hidden->setContentView(view);
  const auto other = alertWith({"One", "Two", "Three"});
  vx_beginSheetModalForView(other, view, nullptr);
  EXPECT_EQ(hidden->firstResponder(), hidden);
}

TEST_F(VXViewModalAlertViewTests, TheSecondButtonRemovesTheOverlayThenReports) {
  const auto alert = alertWith({"Disconnect", "Cancel"});
  // Filled inside the completion handler, so the entries show the state at the moment it runs:
  // overlay and flag are already gone by then.
  std::vector<std::string> steps;
  vx_beginSheetModalForView(alert, parent, [&](std::int64_t response) {
    steps.push_back(overlayIn(parent) ? "overlay still there" : "overlay removed");
    steps.push_back(vx_isAlertAttached(*parent) ? "flag true" : "flag false");
    steps.push_back(std::to_string(response));
  });
  EXPECT_TRUE(vx_isAlertAttached(*parent));
  driver.click(alert->buttons()[1]);
  EXPECT_EQ(steps, (std::vector<std::string>{"overlay removed", "flag false", "1001"}));
  // The alert no longer has an overlay, so this second dismissal returns early and the handler is
  // not called again.
  objc::send(objc::Value(alert), "vx_dismissAlertWithClickedButton:", alert->buttons()[1]);
  EXPECT_EQ(steps.size(), 3u) << "a dismissed alert reports once";
}

TEST_F(VXViewModalAlertViewTests, TwoOverlaysKeepTheFlagUntilBothAreGone) {
  const auto first = alertWith({"OK"});
  const auto second = alertWith({"OK"});
  vx_beginSheetModalForView(first, parent, nullptr);
  vx_beginSheetModalForView(second, parent, nullptr);
  // The later alert is ended first; the flag stays because the scan of the parent's subviews still
  // finds the other overlay.
  driver.click(second->buttons()[0]);
  EXPECT_TRUE(vx_isAlertAttached(*parent));
  driver.click(first->buttons()[0]);
  EXPECT_FALSE(vx_isAlertAttached(*parent));
}

TEST_F(VXViewModalAlertViewTests, AnAlertWithoutButtonsCanStillBeDismissed) {
  const auto alert = ns::Alert::make();
  std::int64_t response = 0;
  vx_beginSheetModalForView(alert, parent, [&](std::int64_t r) { response = r; });
  // The alert was made without buttons; this one was added by the layout during the call above, in
  // time to get the dismiss action like any other.
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_EQ(window->firstResponder(), alert->buttons().front());
  driver.click(alert->buttons().front());
  EXPECT_EQ(response, 1000);
  EXPECT_EQ(overlayIn(parent), nullptr);
}

TEST_F(VXViewModalAlertViewTests, TheRuntimeFormsAndTheirBadInput) {
  const objc::Value alert(alertWith({"OK", "Cancel"}));
  std::int64_t response = 0;
  // Goes through the methods registered on NSAlert and NSView instead of the C++ functions, with a
  // runtime block as the handler.
  objc::send(alert, "vx_beginSheetModalForView:completionHandler:", parent,
             objc::Block::make([&](std::span<const objc::Value> arguments) {
               response = arguments.front().int64Value();
               return objc::Value();
             }));
  EXPECT_TRUE(objc::send<bool>(objc::Value(parent), "vx_isAlertAttached"));
  EXPECT_THROW(objc::send(alert, "vx_beginSheetModalForView:completionHandler:", parent, objc::Value()), ns::Exception)
      << "already shown";
  EXPECT_THROW(objc::send(objc::Value(alertWith({})), "vx_beginSheetModalForView:completionHandler:", objc::Value(),
                          objc::Value()),
               ns::Exception);
  // A nil sender does not answer to tag, so the response falls back to 0, and the overlay is still
  // taken away.
  objc::send(alert, "vx_dismissAlertWithClickedButton:", objc::Value());
  EXPECT_EQ(response, 0) << "a sender without a tag reports 0";
  EXPECT_FALSE(objc::send<bool>(objc::Value(parent), "vx_isAlertAttached"));

  // The setter writes the flag by itself; no overlay is needed. A view on which it was never set,
  // as in the check after next, reads false.
  objc::send(objc::Value(parent), "setVx_isAlertAttached:", true);
  EXPECT_TRUE(vx_isAlertAttached(*parent));
  EXPECT_FALSE(vx_isAlertAttached(*ns::View::make()));
  EXPECT_THROW(objc::send(objc::Value(&objc::requireClass("VXViewModalAlertView")), "initWithAlert:parentView:",
                          objc::Value(), parent),
               ns::Exception);
  const objc::Value made = objc::send(objc::Value(&objc::requireClass("VXViewModalAlertView")), "initWithAlert:parentView:",
                                      alertWith({"OK"}), parent);
  EXPECT_TRUE(objc::send<objc::Id>(made, "alert"));
}

using VXViewModalAlertViewDeathTests = VXViewModalAlertViewTests;

// EXPECT_DEATH runs its statement in a child process, so the loop goes on after each stop. The
// parentheses are escaped because the expected message is a regular expression.
TEST_F(VXViewModalAlertViewDeathTests, UnsupportedInitializersStopTheProgram) {
  for (const char* name : {"VXViewModalAlertView", "VXAlertWrapperView", "VXAlertDimmingView", "VXAlertDimmingViewBigSur"})
    EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass(name)), "initWithCoder:", objc::Value()),
                 "init\\(coder:\\) has not been implemented")
        << name;
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXViewModalAlertView")), "initWithFrame:", ns::Rect{}),
               "init\\(frame:\\) has not been implemented");
}

}  // namespace
