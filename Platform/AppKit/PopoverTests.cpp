/*
 * Tests popovers in real windows: where they are recorded as shown, which window holds their
 * content, how actions are routed, and when they close. The fixture's call list collects delegate
 * selectors and, in one test, controller callbacks as well, so that a single comparison checks
 * their order. Popovers hold their delegate weakly, which is why tests keep it in a local
 * variable. The shared application is reset after each test.
 */
#include "Platform/AppKit/Popover.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

class PopoverTests : public testing::Test {
 protected:
  void TearDown() override { ns::Application::shared()->reset(); }

  // The handler captures the fixture and writes to its list, so the delegate must not be called
  // after the test has ended. It answers each selector with an empty value.
  objc::Ref<objc::ForeignObject> recordingDelegate() {
    return objc::ForeignObject::make({"NSPopoverDelegate"}, [this](objc::Selector s, std::span<const objc::Value>) {
      calls.push_back(s.name());
      return objc::Value();
    });
  }
  std::vector<std::string> calls;
};

TEST_F(PopoverTests, ShowingRecordsWhereAndClosingTellsTheDelegate) {
  const auto window = ns::Window::make({0, 0, 400, 300});
  const auto anchor = ns::View::make({10, 10, 50, 20});
  window->contentView()->addSubview(anchor);
  const auto content = ns::ViewController::make();
  content->setView(ns::View::make({0, 0, 120, 80}));
  const auto popover = ns::Popover::make();
  // This local is the delegate's owner; passing a temporary to setDelegate would leave the popover
  // with nobody to tell.
  const auto delegate = recordingDelegate();
  popover->setDelegate(delegate);
  popover->setContentViewController(content);
  popover->setBehavior(ns::Popover::Behavior::transient);

  // Sent as a message to cover the conversion of the arguments: edge 3 arrives as maxY, and the
  // empty rectangle is replaced by the anchor's bounds.
  objc::send(objc::Value(popover), "showRelativeToRect:ofView:preferredEdge:", ns::Rect{}, anchor, std::uint64_t{3});
  EXPECT_TRUE(popover->isShown());
  EXPECT_EQ(popover->positioningView(), anchor);
  EXPECT_EQ(popover->positioningRect(), anchor->bounds()) << "an empty rectangle means the view's bounds";
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxY);
  // No size was set, so this is the frame size of the content view.
  EXPECT_EQ(popover->contentSize(), (ns::Size{120, 80}));

  popover->close();
  // The second close must be silent: the list below has one popoverWillClose: and one
  // popoverDidClose:, not two.
  popover->close();
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(calls, (std::vector<std::string>{"popoverWillShow:", "popoverDidShow:", "popoverWillClose:", "popoverDidClose:"}));
}

TEST_F(PopoverTests, ContentOutsideAWindowSitsInOneOfItsOwnWhileShown) {
  const auto window = ns::Window::make({0, 0, 400, 300});
  window->makeKeyAndOrderFront();
  const auto content = ns::ViewController::make();
  content->setView(ns::View::make({0, 0, 120, 80}));
  const auto popover = ns::Popover::make();
  popover->setContentViewController(content);
  // The content view has no window yet, which is what makes the popover create one.
  popover->show({}, window->contentView(), ns::RectEdge::maxY);
  // Holding the window here lets the test look at it after the popover has let go of it.
  const auto own = popover->contentWindow();
  // The lines below use the window, so the test stops here if there is none.
  ASSERT_TRUE(own);
  EXPECT_EQ(content->view()->window(), own);
  EXPECT_TRUE(own->isVisible());
  // The window takes its size from the content, 120 by 80.
  EXPECT_EQ(own->frame().size, (ns::Size{120, 80}));
  EXPECT_EQ(ns::Application::shared()->keyWindow(), window) << "the key window stays";
  popover->close();
  EXPECT_FALSE(popover->contentWindow());
  // Closing also takes the content out of the window, so that it can be hosted afresh at the next
  // show.
  EXPECT_FALSE(content->view()->window());
  EXPECT_FALSE(own->isVisible());
}

TEST_F(PopoverTests, AShownPopoversContentHearsActionsBeforeTheKeyWindow) {
  const auto window = ns::Window::make({0, 0, 300, 200});
  window->makeKeyAndOrderFront();
  const auto behind = ns::Button::make({0, 0, 40, 20});
  window->contentView()->addSubview(behind);
  // Both buttons can answer performClick:, so the target found shows which window was asked first.
  window->makeFirstResponder(behind);
  const auto content = ns::ViewController::make();
  const auto inside = ns::Button::make({0, 0, 40, 20});
  content->setView(ns::View::make({0, 0, 120, 80}));
  content->view()->addSubview(inside);
  const auto popover = ns::Popover::make();
  popover->setContentViewController(content);
  popover->show({}, window->contentView(), ns::RectEdge::maxY);
  // The popover's window needs a first responder of its own for the action search to start at the
  // inner button.
  popover->contentWindow()->makeFirstResponder(inside);
  const auto& app = ns::Application::shared();
  EXPECT_TRUE(objc::identical(app->targetForAction(objc::Selector("performClick:"), {}), objc::Value(inside)));
  // Actions reach the popover's content although the key window has not changed.
  EXPECT_EQ(app->keyWindow(), window);
  popover->close();
  // With the popover closed, the same search ends at the key window's first responder again.
  EXPECT_TRUE(objc::identical(app->targetForAction(objc::Selector("performClick:"), {}), objc::Value(behind)));
}

TEST_F(PopoverTests, APopoverWithoutAViewInAWindowOrWithoutContentRaises) {
  const auto popover = ns::Popover::make();
  // This popover has content, so the next two throws can only come from the view: first a null
  // one, then one outside a window.
  popover->setContentViewController(ns::ViewController::make());
  EXPECT_THROW(popover->show({}, nullptr, ns::RectEdge::minX), ns::Exception);
  EXPECT_THROW(popover->show({}, ns::View::make(), ns::RectEdge::minX), ns::Exception);
  const auto window = ns::Window::make({0, 0, 100, 100});
  // Here the view is in a window and the controller is what is missing.
  EXPECT_THROW(ns::Popover::make()->show({}, window->contentView(), ns::RectEdge::minX), ns::Exception);
  // The failed attempts must not leave the popover marked as shown.
  EXPECT_FALSE(popover->isShown());
}

// Records the appear and disappear callbacks beside the delegate's calls.
class RecordingController final : public ns::ViewController {
 public:
  // The list is held by reference and belongs to the fixture, so the controller must not outlive
  // it.
  explicit RecordingController(std::vector<std::string>& calls) : calls_(calls) {}
  void viewWillAppear() override { calls_.push_back("viewWillAppear"); }
  void viewDidAppear() override { calls_.push_back("viewDidAppear"); }
  void viewWillLayout() override { calls_.push_back("viewWillLayout"); }
  void viewWillDisappear() override { calls_.push_back("viewWillDisappear"); }
  void viewDidDisappear() override { calls_.push_back("viewDidDisappear"); }

 private:
  std::vector<std::string>& calls_;
};

TEST_F(PopoverTests, TheModelKeepsAShownPopoverAliveAndTellsItsControllerAroundShowingAndClosing) {
  const auto window = ns::Window::make({0, 0, 400, 300});
  const auto delegate = recordingDelegate();
  // A weak reference observes the popover without keeping it alive, so the lock below succeeds
  // only if something else owns it.
  objc::Weak<ns::Popover> weak;
  {
    const auto popover = ns::Popover::make();
    popover->setDelegate(delegate);
    popover->setContentViewController(std::make_shared<RecordingController>(calls));
    // The inner scope then drops the test's own reference, and the list of shown popovers is left
    // as owner.
    popover->show({}, window->contentView(), ns::RectEdge::minX);
    weak = popover;
  }
  const auto popover = weak.lock();
  ASSERT_TRUE(popover) << "shown, it lives without an owner";
  EXPECT_EQ(ns::Popover::shownPopovers(), std::vector{popover});
  popover->close();
  // The controller's callbacks lie inside the delegate's pairs, both when showing and when
  // closing.
  EXPECT_EQ(calls, (std::vector<std::string>{"popoverWillShow:", "viewWillAppear", "viewWillLayout", "viewDidAppear",
                                             "popoverDidShow:",
                                             "popoverWillClose:", "viewWillDisappear", "viewDidDisappear",
                                             "popoverDidClose:"}));
  EXPECT_TRUE(ns::Popover::shownPopovers().empty());
}

TEST_F(PopoverTests, AClickOutsideClosesTransientAndSemitransientPopoversOnly) {
  const auto window = ns::Window::make({0, 0, 400, 300});
  std::vector<objc::Ref<ns::Popover>> popovers;
  // One popover for each behavior, in enum order, so that the indexes below match the values 0, 1
  // and 2.
  for (const auto behavior : {ns::Popover::Behavior::applicationDefined, ns::Popover::Behavior::transient,
                              ns::Popover::Behavior::semitransient}) {
    const auto popover = ns::Popover::make();
    popover->setBehavior(behavior);
    popover->setContentViewController(ns::ViewController::make());
    popover->show({}, window->contentView(), ns::RectEdge::minX);
    popovers.push_back(popover);
  }
  ns::Popover::closeOnClickOutside();
  EXPECT_TRUE(popovers[0]->isShown());
  EXPECT_FALSE(popovers[1]->isShown());
  EXPECT_FALSE(popovers[2]->isShown());
  // The first popover ignores the click and would stay in the shared list after the test, so it is
  // closed by hand.
  popovers[0]->close();
}

}  // namespace
