/*
 * Tests windows together with the application, controllers, sheets, screens and responders around
 * them. Small recording classes append a name to a list whenever they are called, and the tests
 * compare the whole list, so a missing, extra or reordered call fails. Some steps go through C++
 * methods and others through objc::send, which also checks that the selectors are registered with
 * matching argument types. The fixture resets the shared application after each of its tests,
 * because many expectations depend on exactly which windows exist and which one is key.
 */
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/WindowController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

// Answers cancelOperation: by counting.
class CancellingView final : public ns::View {
 public:
  using ns::View::View;
  OBJC_OBJECT
  bool acceptsFirstResponder() const override { return true; }
  int cancels = 0;
};

// Registering the class under NSView gives it the inherited selectors; cancelOperation: is the one
// it adds, and the test reads the count from the C++ field.
OBJC_CLASS(CancellingView, "TestCancellingView", .alloc = objc::allocate<CancellingView>, .superclass = "NSView",
           .instanceMethods = {{"cancelOperation:", [](CancellingView& self, const objc::Value&) { ++self.cancels; }}});

namespace {

using ns::Rect;
using ns::Window;

class WindowTests : public testing::Test {
 protected:
  // The application is shared by the whole process, so windows, key state or appearance left by
  // one test would otherwise show up in the exact lists compared by the next.
  void TearDown() override { ns::Application::shared()->reset(); }
  const objc::Ref<ns::Application>& app = ns::Application::shared();
};

// Records the delegate calls it answers; windowShouldClose: answers `allowClose`.
class Delegate final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  std::vector<std::string> calls;
  bool allowClose = true;
};

// Each entry is found by its selector, so the delegate needs no C++ interface shared with Window.
// The order in calls is the order in which the window sent its messages.
const objc::ClassRegistration delegateRegistration{{
    .name = "WindowTestsDelegate",
    .alloc = objc::allocate<Delegate>,
    .instanceMethods =
        {
            {"windowShouldClose:", [](Delegate& d, const objc::Value&) {
               d.calls.push_back("shouldClose");
               return d.allowClose;
             }},
            {"windowWillClose:", [](Delegate& d, const objc::Value&) { d.calls.push_back("willClose"); }},
            {"windowDidBecomeKey:", [](Delegate& d, const objc::Value&) { d.calls.push_back("becameKey"); }},
            {"windowDidResignKey:", [](Delegate& d, const objc::Value&) { d.calls.push_back("resignedKey"); }},
            {"windowDidResize:", [](Delegate& d, const objc::Value&) { d.calls.push_back("resized"); }},
            {"windowWillBeginSheet:", [](Delegate& d, const objc::Value&) { d.calls.push_back("willBeginSheet"); }},
            {"windowDidEndSheet:", [](Delegate& d, const objc::Value&) { d.calls.push_back("didEndSheet"); }},
        },
}};
const objc::Class& Delegate::objcClass() const { return delegateRegistration.cls(); }

// Window::make takes the content rectangle: the frame of a titled window is taller by
// titleBarHeight, while a borderless one has the same frame as its content.
TEST_F(WindowTests, FrameContentViewAndStyle) {
  const auto window = Window::make({100, 100, 400, 300});
  EXPECT_EQ(window->frame(), (Rect{100, 100, 400, 300 + Window::titleBarHeight}));
  EXPECT_EQ(window->contentView()->frame(), (Rect{0, 0, 400, 300}));
  const auto child = ns::View::make({0, 0, 400, 300});
  // With this mask the child takes up all the growth of its superview, from 400 by 300 to 500 by
  // 350.
  child->setAutoresizingMask(18);
  window->contentView()->addSubview(child);
  window->setContentSize({500, 350});
  EXPECT_EQ(child->frame(), (Rect{0, 0, 500, 350}));
  // The content grows by 50 in height while the top edge keeps its place, so the frame's origin
  // must move down from y 100 to y 50.
  EXPECT_EQ(window->frame().maxY(), 100 + 300 + Window::titleBarHeight) << "the top edge stays";
  EXPECT_EQ(child->window(), window);

  // Creation through the class object must give a usable window as well: titled, with a content
  // view, and listed last by the application.
  const auto plain = objc::send<objc::Ref<Window>>(objc::Value(objc::getClass("NSWindow")), "new");
  EXPECT_EQ(plain->styleMask(), Window::titled);
  ASSERT_NE(plain->contentView(), nullptr);
  EXPECT_EQ(app->windows().back(), plain);

  const auto borderless = Window::make({0, 0, 50, 50}, Window::borderless);
  EXPECT_EQ(borderless->frame(), (Rect{0, 0, 50, 50}));
  EXPECT_FALSE(borderless->canBecomeKeyWindow());
  // Asking a borderless window to become key is not an error; the request leaves the application
  // without a key window.
  borderless->makeKeyAndOrderFront();
  EXPECT_EQ(app->keyWindow(), nullptr);
}

TEST_F(WindowTests, OrderingKeyAndMainFollowTheUser) {
  const auto a = Window::make({0, 0, 100, 100});
  const auto b = Window::make({0, 0, 100, 100});
  const auto hidden = Window::make({0, 0, 100, 100});
  a->makeKeyAndOrderFront();
  b->makeKeyAndOrderFront();
  // orderedWindows() runs from front to back, with the window that was never ordered in at the
  // end, while windows() keeps the order of creation.
  EXPECT_EQ(app->orderedWindows(), (std::vector<objc::Ref<Window>>{b, a, hidden}));
  EXPECT_EQ(app->windows(), (std::vector<objc::Ref<Window>>{a, b, hidden}));
  EXPECT_TRUE(b->isKeyWindow());
  EXPECT_TRUE(b->isMainWindow());
  EXPECT_FALSE(a->isKeyWindow());
  EXPECT_FALSE(hidden->isVisible());

  a->orderFront();
  EXPECT_EQ(app->orderedWindows().front(), a);
  EXPECT_TRUE(b->isKeyWindow()) << "ordering front alone does not make a window key";
  // Ordering out the key window does not hand its status to another: a is still visible here, yet
  // both key and main become null.
  b->orderOut();
  EXPECT_EQ(app->keyWindow(), nullptr);
  EXPECT_EQ(app->mainWindow(), nullptr);
  // Ordering out kept b in the list; closing is what removes it.
  b->close();
  EXPECT_EQ(app->windows(), (std::vector<objc::Ref<Window>>{a, hidden}));
}

// A visible window needs no owner outside the application. The inner scope drops the test's own
// reference, so the weak one shows whether something else still holds the window.
TEST_F(WindowTests, VisibleWindowsStayAliveUntilOrderedOut) {
  objc::Weak<Window> weak;
  {
    const auto window = Window::make({0, 0, 10, 10});
    window->orderFront();
    weak = window;
  }
  ASSERT_FALSE(weak.expired());
  // The temporary from lock() keeps the window alive until close() has returned; after that
  // statement no reference remains.
  weak.lock()->close();
  EXPECT_TRUE(weak.expired());
}

// Follows one window through becoming key, a resize, a refused close and an accepted one. The
// refused attempt leaves just a second "shouldClose" in the list, and "willClose" precedes
// "resignedKey", so the delegate hears of the closing while the window is still key.
TEST_F(WindowTests, DelegateIsAskedAndToldAndNotificationsArePosted) {
  const auto window = Window::make({0, 0, 100, 100});
  const auto delegate = std::make_shared<Delegate>();
  window->setDelegate(delegate);
  int closeNotes = 0;
  const auto token = ns::NotificationCenter::defaultCenter()->addObserver(
      Window::willCloseNotification, objc::Value(window), [&](const auto&) { ++closeNotes; });
  window->makeKeyAndOrderFront();
  window->setFrame({0, 0, 200, 200});
  delegate->allowClose = false;
  window->performClose();
  EXPECT_TRUE(window->isVisible());
  delegate->allowClose = true;
  objc::send(objc::Value(window), "performClose:", objc::Value());
  // The observer captures closeNotes by reference, so it is removed before that local goes out of
  // scope.
  ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(closeNotes, 1);
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"becameKey", "resized", "shouldClose", "shouldClose", "willClose",
                                                       "resignedKey"}));
}

TEST_F(WindowTests, FirstResponderFollowsAcceptanceAndLeavesRemovedViews) {
  const auto window = Window::make({0, 0, 100, 100});
  const auto field = ns::Control::make({0, 0, 10, 10});
  const auto plain = ns::View::make({0, 0, 10, 10});
  window->contentView()->addSubview(field);
  window->contentView()->addSubview(plain);
  // With no view chosen, the window itself is the first responder, and it is also what the role
  // falls back to below.
  EXPECT_EQ(window->firstResponder(), window);
  // A plain view does not accept the role, so the call returns false.
  EXPECT_FALSE(window->makeFirstResponder(plain));
  EXPECT_TRUE(window->makeFirstResponder(field));
  EXPECT_EQ(window->firstResponder(), field);
  field->setHidden(true);
  EXPECT_EQ(window->firstResponder(), window);
  // Showing the field again does not give the role back, so it is requested anew before the
  // removal is tried.
  field->setHidden(false);
  window->makeFirstResponder(field);
  field->removeFromSuperview();
  EXPECT_EQ(window->firstResponder(), window);
}

TEST_F(WindowTests, ChildWindowsMoveWithTheirParent) {
  const auto parent = Window::make({0, 0, 100, 100});
  const auto child = Window::make({10, 10, 20, 20}, Window::borderless);
  parent->orderFront();
  // Attaching the child to a visible parent is enough to show it; the test never orders it in
  // itself.
  parent->addChildWindow(child, ns::View::WindowOrdering::above);
  EXPECT_EQ(child->parentWindow(), parent);
  EXPECT_TRUE(child->isVisible());
  parent->setFrameOrigin({50, 60});
  // The parent moves by (50, 60), and the child's origin (10, 10) shifts by the same amount to
  // (60, 70).
  EXPECT_EQ(child->frame().origin, (ns::Point{60, 70}));
  parent->orderOut();
  EXPECT_FALSE(child->isVisible());
  parent->removeChildWindow(child);
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_EQ(child->parentWindow(), nullptr);
}

// Sheets form a queue on their parent. The handlers push their codes into one list, which shows
// both which handlers ran and in what order.
TEST_F(WindowTests, SheetsAttachOneAtATimeAndEndWithTheirCode) {
  const auto window = Window::make({0, 0, 400, 300});
  const auto delegate = std::make_shared<Delegate>();
  window->setDelegate(delegate);
  window->makeKeyAndOrderFront();
  const auto first = Window::make({0, 0, 200, 100});
  const auto second = Window::make({0, 0, 200, 100});
  std::vector<std::int64_t> codes;
  window->beginSheet(first, [&](std::int64_t code) { codes.push_back(code); });
  window->beginSheet(second, [&](std::int64_t code) { codes.push_back(code); });
  // Beginning a sheet that is already attached has no effect: its handler never runs, as 99 is
  // missing from the codes at the end.
  window->beginSheet(first, [&](std::int64_t) { codes.push_back(99); });

  EXPECT_EQ(window->attachedSheet(), first);
  EXPECT_TRUE(first->isSheet());
  EXPECT_EQ(first->sheetParent(), window);
  EXPECT_FALSE(second->isSheet()) << "a second sheet waits";
  EXPECT_TRUE(first->isKeyWindow());
  // The sheet hangs from the top of the parent's content area and is centred across it, whatever
  // origin it was made with.
  EXPECT_EQ(first->frame().maxY(), window->contentRectForFrameRect(window->frame()).maxY()) << "below the title bar";
  EXPECT_EQ(first->frame().midX(), window->frame().midX());

  // Ending the first sheet hides it, runs its handler with 7 and attaches the waiting one without
  // another call.
  window->endSheet(first, 7);
  EXPECT_FALSE(first->isSheet());
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(first->sheetParent(), nullptr);
  EXPECT_EQ(window->attachedSheet(), second);
  // The first sheet is no longer attached, so this call neither records 8 nor ends the second
  // sheet.
  window->endSheet(first, 8);
  // The selector without a code reports ModalResponse::stop.
  objc::send(objc::Value(window), "endSheet:", second);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{7, ns::ModalResponse::stop}));
  EXPECT_EQ(window->attachedSheet(), nullptr);
  EXPECT_TRUE(window->isKeyWindow()) << "the parent becomes key again";
  // Key status returns to the parent between the two sheets: "becameKey" and "didEndSheet" for the
  // first come before "willBeginSheet" and "resignedKey" for the second. The last pair belongs to
  // the second sheet's end.
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"becameKey", "willBeginSheet", "resignedKey", "becameKey",
                                                       "didEndSheet", "willBeginSheet", "resignedKey", "becameKey",
                                                       "didEndSheet"}));
}

// Records the loading and appearance callbacks. loadView has to call setView, since view()
// requires a view once it returns.
class RecordingViewController final : public ns::ViewController {
 public:
  void loadView() override {
    calls.push_back("loadView");
    setView(ns::View::make({0, 0, 50, 50}));
  }
  void viewDidLoad() override { calls.push_back("viewDidLoad"); }
  void viewWillAppear() override { calls.push_back("viewWillAppear"); }
  void viewDidAppear() override { calls.push_back("viewDidAppear"); }
  void viewWillDisappear() override { calls.push_back("viewWillDisappear"); }
  void viewDidDisappear() override { calls.push_back("viewDidDisappear"); }
  std::vector<std::string> calls;
};

// Makes its window in code and installs the content controller in windowDidLoad. Calling window()
// there is allowed because the loading flag has been cleared and the window is set, so no second
// load begins.
class RecordingWindowController final : public ns::WindowController {
 public:
  void windowWillLoad() override { calls.push_back("windowWillLoad"); }
  void loadWindow() override {
    calls.push_back("loadWindow");
    setWindow(Window::make({0, 0, 300, 200}));
  }
  void windowDidLoad() override {
    calls.push_back("windowDidLoad");
    window()->setContentViewController(content);
  }
  std::vector<std::string> calls;
  objc::Ref<RecordingViewController> content = std::make_shared<RecordingViewController>();
};

TEST_F(WindowTests, ControllersLoadInThePlatformsOrder) {
  const auto controller = std::make_shared<RecordingWindowController>();
  EXPECT_FALSE(controller->isWindowLoaded());
  // showWindow() triggers the load; the window() calls after it must find the stored window, which
  // is why each loading step appears once in the list.
  controller->showWindow();
  controller->window();
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"windowWillLoad", "loadWindow", "windowDidLoad"}));
  EXPECT_EQ(controller->window()->windowController(), controller);
  EXPECT_EQ(controller->window()->contentView(), controller->content->view());
  // The view was made 50 by 50 and is resized when it becomes the content view.
  EXPECT_EQ(controller->content->view()->frame(), (Rect{0, 0, 300, 200})) << "the content view fills the window";
  // The view controller sits in the responder chain between its view and the window, so events the
  // view leaves alone pass through it.
  EXPECT_EQ(controller->content->view()->nextResponder(), controller->content);
  EXPECT_EQ(controller->content->nextResponder(), controller->window());
  controller->close();
  // Closing the window is enough to send the disappearance pair; the controller's view is not
  // removed first.
  EXPECT_EQ(controller->content->calls, (std::vector<std::string>{"loadView", "viewDidLoad", "viewWillAppear",
                                                                  "viewDidAppear", "viewWillDisappear", "viewDidDisappear"}));
}

// EXPECT_DEATH runs the statement in a child process, so the abort ends that process and the
// message is matched against its error output. It needs no window, hence no fixture.
TEST(WindowControllerDeathTests, AViewControllerMustMakeAView) {
  class Lazy final : public ns::ViewController {
    void loadView() override {}
  };
  EXPECT_DEATH(std::make_shared<Lazy>()->view(), "loadView did not set a view");
}

// The button is first responder and does not handle Escape, while its superview answers
// cancelOperation:. The key must therefore turn into that message and climb from inner to outer.
TEST_F(WindowTests, EscapeThatNoResponderTakesBecomesCancelOperationAlongTheChain) {
  const auto window = Window::make({0, 0, 300, 200});
  const auto outer = std::make_shared<CancellingView>(Rect{0, 0, 300, 200});
  const auto inner = ns::Button::makeWithTitle("Connect", nullptr, std::nullopt);
  outer->addSubview(inner);
  window->setContentView(outer);
  ASSERT_TRUE(window->makeFirstResponder(inner));
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::keyDown;
  fields.characters = "\x1b";
  // Sent straight to the button, so the test covers what the responder does with the key and not
  // how the application delivers events.
  objc::send<void>(objc::Value(inner), "keyDown:", ns::Event::make(fields));
  EXPECT_EQ(outer->cancels, 1);
  fields.characters = "a";
  objc::send<void>(objc::Value(inner), "keyDown:", ns::Event::make(fields));
  EXPECT_EQ(outer->cancels, 1) << "other keys are not a cancel";
}

// Places a second screen to the left of and below the main one, giving it a negative origin, so
// that mixing up screen and global coordinates changes the result.
TEST_F(WindowTests, AWindowMadeForAScreenSitsOnItAndKeepsIt) {
  const auto left = ns::Screen::make({.frame = {-1280, -200, 1280, 1024}, .screenNumber = 7});
  const auto main = ns::Screen::make();
  ns::Screen::setScreens({main, left});
  // The object from alloc is initialised in place, and the same value is used afterwards.
  const objc::Value window = objc::send(objc::Value(objc::getClass("NSWindow")), "alloc");
  objc::send(window, "initWithContentRect:styleMask:backing:defer:screen:", Rect{10, 20, 0, 0},
             std::uint64_t{Window::borderless}, std::uint64_t{2}, true, left);
  const auto w = std::static_pointer_cast<Window>(*window.object());
  // The content origin (10, 20) is added to the screen's origin (-1280, -200), giving (-1270,
  // -180).
  EXPECT_EQ(w->frame(), (Rect{-1270, -180, 0, 0})) << "relative to the screen's origin";
  EXPECT_EQ(w->screen(), left) << "a window without area still has its screen";
  // The left screen ends at x = -1280 + 1280 = 0, exactly where this frame begins. They share no
  // area, but contact alone keeps the window on its screen.
  w->setFrame({0, 0, 100, 100}, true, false);
  EXPECT_EQ(w->screen(), left) << "touching its edge";
  w->setFrame({100, 100, 100, 100});
  EXPECT_EQ(w->screen(), main) << "moved wholly off it";
  ns::Screen::setScreens({main});
  // This frame lies where the left screen used to be, so neither the dropped screen nor the main
  // one applies.
  w->setFrame({-100, 0, 50, 50});
  EXPECT_EQ(w->screen(), nullptr) << "a screen no longer listed is not kept";
  // The screen list is static and not part of the window, so it is put back for the tests that
  // follow.
  ns::Screen::resetScreens();
}

TEST_F(WindowTests, OrderingFrontRegardlessNeitherActivatesNorMakesKey) {
  // The application starts out inactive, so an activation caused by the ordering would be visible
  // in isActive().
  app->deactivate();
  const auto w = Window::make({0, 0, 100, 100}, Window::borderless);
  objc::send(objc::Value(w), "setReleasedWhenClosed:", false);
  objc::send(objc::Value(w), "orderFrontRegardless");
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(app->isActive());
  EXPECT_FALSE(w->isKeyWindow());
  EXPECT_EQ(app->orderedWindows().front(), w);
  EXPECT_FALSE(w->isReleasedWhenClosed());
}

// The observer is limited to notifications whose object is the application, so one posted by
// another sender would not be counted. Setting the list and resetting it post once each, which
// makes two.
TEST_F(WindowTests, ChangingTheScreensPostsTheScreenParametersNotificationFromTheApplication) {
  int posts = 0;
  const auto token = ns::NotificationCenter::defaultCenter()->addObserver(
      ns::Screen::applicationDidChangeScreenParametersNotification, objc::Value(objc::Id(app)),
      [&](const objc::Ref<ns::Notification>&) { ++posts; });
  ns::Screen::setScreens({ns::Screen::make(), ns::Screen::make()});
  ns::Screen::resetScreens();
  EXPECT_EQ(posts, 2);
  ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
}

}  // namespace

// These properties are both written and read by selector, so the values have to survive conversion
// in each direction. The starting values are checked first, as the setters then change every one
// of them.
TEST_F(WindowTests, TitleBarLookAndTheSayOverQuittingAreKeptThroughTheirSelectors) {
  const auto window = objc::Value(Window::make({0, 0, 100, 100}));
  EXPECT_EQ(objc::send<std::int64_t>(window, "titleVisibility"), 0);
  EXPECT_FALSE(objc::send<bool>(window, "titlebarAppearsTransparent"));
  EXPECT_TRUE(objc::send<bool>(window, "preventsApplicationTerminationWhenModal"));
  objc::send(window, "setTitleVisibility:", std::int64_t{1});
  // The value 1 from the line before must survive this call.
  objc::send(window, "setTitleVisibility:", std::int64_t{7});
  objc::send(window, "setTitlebarAppearsTransparent:", true);
  objc::send(window, "setPreventsApplicationTerminationWhenModal:", false);
  EXPECT_EQ(objc::send<std::int64_t>(window, "titleVisibility"), 1) << "an unknown visibility changes nothing";
  EXPECT_TRUE(objc::send<bool>(window, "titlebarAppearsTransparent"));
  EXPECT_FALSE(objc::send<bool>(window, "preventsApplicationTerminationWhenModal"));
}

// Compares a window that hides, one that stays and one that is closed while hidden. Deactivation
// marks the windows it orders out, and activation brings back just those still marked.
TEST_F(WindowTests, WindowsThatHideOnDeactivationLeaveWithTheApplicationAndComeBack) {
  // Activated first, so that deactivate() below is a real change of state.
  app->activate();
  const auto hiding = Window::make({0, 0, 100, 100});
  const auto staying = Window::make({0, 0, 100, 100});
  const auto closedMeanwhile = Window::make({0, 0, 100, 100});
  objc::send(objc::Value(hiding), "setHidesOnDeactivate:", true);
  closedMeanwhile->setHidesOnDeactivate(true);
  for (const auto& w : {hiding, staying, closedMeanwhile}) w->orderFront();
  EXPECT_TRUE(objc::send<bool>(objc::Value(hiding), "hidesOnDeactivate"));

  app->deactivate();
  EXPECT_FALSE(hiding->isVisible());
  EXPECT_TRUE(staying->isVisible());
  // Already out of sight at this point, the window still has to lose its mark on closing, or
  // activation would order it in again.
  closedMeanwhile->close();
  app->activate();
  EXPECT_TRUE(hiding->isVisible());
  EXPECT_FALSE(closedMeanwhile->isVisible()) << "a window closed while hidden stays closed";
}

// The observer counts changes of the resulting appearance, not calls of the setters. The count
// goes to 1 when the application turns dark, stays there when the window is given the same look,
// and reaches 2 when the window switches to aqua.
TEST_F(WindowTests, TheEffectiveAppearanceIsObservedOnTheWindow) {
  const auto window = Window::make({0, 0, 100, 100});
  int changes = 0;
  const auto observation = ns::KeyValueObservation::observe(window, "effectiveAppearance", [&] { ++changes; });
  app->setAppearance(ns::Appearance::darkAqua());
  EXPECT_EQ(changes, 1) << "the application's change reaches a window without its own";
  window->setAppearance(ns::Appearance::darkAqua());
  EXPECT_EQ(changes, 1) << "the same appearance is no change";
  window->setAppearance(ns::Appearance::aqua());
  EXPECT_EQ(changes, 2);
  // The window keeps its own aqua here, so clearing the application's appearance alters nothing it
  // shows.
  app->setAppearance(nullptr);
  EXPECT_EQ(changes, 2) << "a window with its own appearance does not follow the application";
  // After this, clearing the window's own appearance must not reach the callback, which captures a
  // local counter by reference.
  observation->invalidate();
  window->setAppearance(nullptr);
  EXPECT_EQ(changes, 2);
}

// Records the mouse-ups that reach it.
class MouseUpController final : public ns::WindowController {
 public:
  void mouseUp(const objc::Ref<ns::Event>& event) override { events.push_back(event); }
  std::vector<objc::Ref<ns::Event>> events;
};

// The event is sent to the inner view and passes up through the content view and the window to the
// controller, which setWindow() has made the window's next responder.
TEST_F(WindowTests, MouseUpsNoViewTakesReachTheWindowControllerWithModifiersAndLocation) {
  const auto controller = std::make_shared<MouseUpController>();
  const auto window = Window::make({0, 0, 200, 100});
  controller->setWindow(window);
  const auto inner = ns::View::make({20, 10, 50, 50});
  window->contentView()->addSubview(inner);
  EXPECT_EQ(window->nextResponder(), controller);

  ns::Event::Fields fields;
  fields.type = ns::Event::Type::leftMouseUp;
  fields.window = window;
  fields.locationInWindow = {30, 40};
  fields.modifierFlags = ns::Event::shift | ns::Event::control;
  objc::send(objc::Value(inner), "mouseUp:", ns::Event::make(fields));
  ASSERT_EQ(controller->events.size(), 1u);
  EXPECT_EQ(controller->events[0]->modifierFlags(), ns::Event::shift | ns::Event::control);
  // The location is still in window coordinates: the inner view's origin of (20, 10) has not been
  // subtracted on the way.
  EXPECT_EQ(controller->events[0]->locationInWindow(), (ns::Point{30, 40}));

  const auto explicitNext = ns::View::make({0, 0, 1, 1});
  // An explicit choice overrides the controller, even though the controller is still attached to
  // the window.
  window->setNextResponder(explicitNext);
  EXPECT_EQ(window->nextResponder(), explicitNext) << "a set next responder comes first";
}
