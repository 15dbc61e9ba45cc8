/*
 * Models an AppKit window as plain state and exposes it to Objective-C style message sends through
 * a table of selectors. Initialisation derives the frame from the content rectangle, installs a
 * content view and lists the window with the shared Application, which also holds key and main
 * status and is told of ordering changes. Geometry changes flow from setFrame to child windows,
 * then to the views, then to the delegate through notify. Sheets wait in a queue whose front entry
 * is the one presented; endSheet removes an entry and presents the next. Methods expect the main
 * thread, since the state has no locks.
 */
#include "Platform/AppKit/Window.h"

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TitlebarViews.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/WindowController.h"
#include "Platform/AppKit/DelegateNotification.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSWindowDelegate",
    .selectors = {"windowShouldClose:", "windowWillClose:", "windowDidBecomeKey:", "windowDidResignKey:",
                  "windowDidBecomeMain:", "windowDidResignMain:", "windowDidResize:", "windowDidMove:",
                  "windowWillBeginSheet:", "windowDidEndSheet:", "window:willPositionSheet:usingRect:"},
}};

}  // namespace

namespace {

// Member pointers serve where the C++ signature already matches the selector. Lambdas pick an
// overload, drop arguments the model has no use for, such as backing and defer, or convert a type.
std::vector<objc::MethodDef> windowMethods() {
  using W = Window;
  return {
      {"init", [](W& w) { w.initWithContentRect({}, W::titled); }},
      {"initWithContentRect:styleMask:backing:defer:",
       [](W& w, Rect rect, std::uint64_t mask, std::uint64_t, bool) { w.initWithContentRect(rect, mask); }},
      {"initWithContentRect:styleMask:backing:defer:screen:",
       [](W& w, Rect rect, std::uint64_t mask, std::uint64_t, bool, const objc::Ref<Screen>& screen) {
         w.initWithContentRect(rect, mask, screen);
       }},
      {"frame", &W::frame},
      {"setFrame:display:", [](W& w, Rect frame, bool display) { w.setFrame(frame, display); }},
      {"setFrame:display:animate:", [](W& w, Rect frame, bool display, bool animate) { w.setFrame(frame, display, animate); }},
      {"setFrameOrigin:", &W::setFrameOrigin},
      {"setContentSize:", &W::setContentSize},
      {"center", &W::center},
      {"screen", &W::screen},
      {"contentRectForFrameRect:", &W::contentRectForFrameRect},
      {"frameRectForContentRect:", &W::frameRectForContentRect},
      {"convertRectToScreen:", &W::convertRectToScreen},
      {"convertRectFromScreen:", &W::convertRectFromScreen},
      {"convertPointToScreen:", &W::convertPointToScreen},
      {"windowNumber", &W::windowNumber},
      {"styleMask", &W::styleMask},
      {"setStyleMask:", &W::setStyleMask},
      {"level", &W::level},
      {"setLevel:", &W::setLevel},
      {"title", &W::title},
      {"setTitle:", &W::setTitle},
      {"alphaValue", &W::alphaValue},
      {"setAlphaValue:", &W::setAlphaValue},
      {"ignoresMouseEvents", &W::ignoresMouseEvents},
      {"setIgnoresMouseEvents:", &W::setIgnoresMouseEvents},
      {"isOpaque", &W::isOpaque},
      {"setOpaque:", &W::setOpaque},
      {"isReleasedWhenClosed", &W::isReleasedWhenClosed},
      {"setReleasedWhenClosed:", &W::setReleasedWhenClosed},
      {"hasShadow", &W::hasShadow},
      {"setHasShadow:", &W::setHasShadow},
      {"backgroundColor", &W::backgroundColor},
      {"setBackgroundColor:", &W::setBackgroundColor},
      {"collectionBehavior", &W::collectionBehavior},
      {"setCollectionBehavior:", &W::setCollectionBehavior},
      {"contentView", &W::contentView},
      {"animations", &W::animations},
      {"setAnimations:", &W::setAnimations},
      {"animator", &W::animator},
      {"contentLayoutGuide", &W::contentLayoutGuide},
      {"toggleFullScreen:", &W::toggleFullScreen},
      {"setContentView:", &W::setContentView},
      {"contentViewController", &W::contentViewController},
      {"setContentViewController:", &W::setContentViewController},
      {"windowController", &W::windowController},
      {"isVisible", &W::isVisible},
      {"isKeyWindow", &W::isKeyWindow},
      {"isMainWindow", &W::isMainWindow},
      {"canBecomeKeyWindow", &W::canBecomeKeyWindow},
      {"canBecomeMainWindow", &W::canBecomeMainWindow},
      {"orderFront:", [](W& w, const objc::Value&) { w.orderFront(); }},
      {"orderFrontRegardless", &W::orderFrontRegardless},
      {"orderBack:", [](W& w, const objc::Value&) { w.orderBack(); }},
      {"orderOut:", [](W& w, const objc::Value&) { w.orderOut(); }},
      {"makeKeyAndOrderFront:", [](W& w, const objc::Value&) { w.makeKeyAndOrderFront(); }},
      {"makeKeyWindow", &W::makeKeyWindow},
      {"makeMainWindow", &W::makeMainWindow},
      {"performClose:", [](W& w, const objc::Value&) { w.performClose(); }},
      {"close", &W::close},
      {"mouseLocationOutsideOfEventStream", &W::mouseLocationOutsideOfEventStream},
      {"delegate", &W::delegate},
      {"setDelegate:", &W::setDelegate},
      {"firstResponder", &W::firstResponder},
      {"makeFirstResponder:", &W::makeFirstResponder},
      {"fieldEditor:forObject:", &W::fieldEditor},
      {"endEditingFor:", &W::endEditingFor},
      {"initialFirstResponder", &W::initialFirstResponder},
      {"setInitialFirstResponder:", &W::setInitialFirstResponder},
      {"childWindows", &W::childWindows},
      {"addChildWindow:ordered:",
       [](W& w, const objc::Ref<Window>& child, std::int64_t ordering) {
         // A negative ordering puts the child below, and zero or a positive one above: -1 gives
         // below, while 0 and 1 both give above.
         w.addChildWindow(child, ordering < 0 ? View::WindowOrdering::below : View::WindowOrdering::above);
       }},
      {"removeChildWindow:", &W::removeChildWindow},
      {"parentWindow", &W::parentWindow},
      {"beginSheet:completionHandler:",
       [](W& w, const objc::Ref<Window>& sheet, const std::function<void(std::int64_t)>& handler) {
         w.beginSheet(sheet, handler);
       }},
      {"endSheet:", [](W& w, const objc::Ref<Window>& sheet) { w.endSheet(sheet); }},
      {"endSheet:returnCode:", [](W& w, const objc::Ref<Window>& sheet, std::int64_t code) { w.endSheet(sheet, code); }},
      {"attachedSheet", &W::attachedSheet},
      {"sheets", &W::sheets},
      {"isSheet", &W::isSheet},
      {"sheetParent", &W::sheetParent},
      {"appearance", &W::appearance},
      {"setAppearance:", &W::setAppearance},
      {"effectiveAppearance", &W::effectiveAppearance},
      {"addObserver:forKeyPath:options:context:", &W::addObserver},
      {"removeObserver:forKeyPath:", &W::removeObserver},
      {"displayIfNeeded", &W::displayIfNeeded},
  };
}

}  // namespace

OBJC_CLASS(Window, "NSWindow",
         .alloc = objc::allocate<Window>,
         .superclass = "NSResponder",
         .instanceMethods = windowMethods());

// Initialisation is a separate step after make_shared because it hands out self() as a shared
// pointer, which needs an owner that a constructor would not have yet.
objc::Ref<Window> Window::make(Rect contentRect, std::uint64_t styleMask) {
  auto window = std::make_shared<Window>();
  window->initWithContentRect(contentRect, styleMask);
  return window;
}

void Window::initWithContentRect(Rect contentRect, std::uint64_t styleMask) {
  NS_MAIN_THREAD_ONLY();
  static std::int64_t lastWindowNumber = 0;
  // Zero means not numbered yet, so the first window gets 1 and a second initialisation of the
  // same window keeps its number. The counter has no lock and relies on the main thread.
  if (windowNumber_ == 0) windowNumber_ = ++lastWindowNumber;
  // Must precede the frame calculation, which reads styleMask_: a content area of 200 by 100 gives
  // a frame of 200 by 128 when titled and 200 by 100 when borderless.
  styleMask_ = styleMask;
  frame_ = frameRectForContentRect(contentRect);
  auto content = View::make({0, 0, contentRect.size.width, contentRect.size.height});
  content->setAutoresizingMask(View::widthSizable | View::heightSizable);
  setContentView(content);
  // Comes last, so that the application receives a window which already has its number, frame and
  // content view.
  Application::shared()->addWindow(std::static_pointer_cast<Window>(self()));
}

void Window::initWithContentRect(Rect contentRect, std::uint64_t styleMask, const objc::Ref<Screen>& screen) {
  NS_MAIN_THREAD_ONLY();
  // Turns screen-relative coordinates into global ones: a content origin of (10, 20) on a screen
  // whose origin is (1440, 0) becomes (1450, 20).
  if (screen) contentRect = contentRect.offsetBy(screen->frame().origin.x, screen->frame().origin.y);
  // Held weakly. A null screen clears any earlier choice, and screen() then goes by overlap alone.
  screen_ = screen;
  initWithContentRect(contentRect, styleMask);
}

// The title bar is taken off the top, and since y grows upward the origin stays put. The height is
// clamped at zero, so a titled frame 20 high has content of height 0, and converting that back
// gives 28 rather than 20.
Rect Window::contentRectForFrameRect(Rect frame) const {
  NS_MAIN_THREAD_ONLY();
  // With fullSizeContentView the content reaches under the title bar, so frame and content
  // rectangles coincide even in a titled window.
  const bool hasTitleBar = (styleMask_ & titled) && !(styleMask_ & fullSizeContentView);
  return hasTitleBar ? Rect{frame.origin.x, frame.origin.y, frame.size.width, std::max(0.0, frame.size.height - titleBarHeight)}
                     : frame;
}

Rect Window::frameRectForContentRect(Rect content) const {
  NS_MAIN_THREAD_ONLY();
  const bool hasTitleBar = (styleMask_ & titled) && !(styleMask_ & fullSizeContentView);
  return hasTitleBar ? Rect{content.origin.x, content.origin.y, content.size.width, content.size.height + titleBarHeight}
                     : content;
}

// The new frame is stored before anything else is told, so children, views and delegate methods
// that ask for it see the new value. A resize is announced before a move, and an unchanged size or
// origin announces nothing.
void Window::setFrame(Rect frame, bool) {
  NS_MAIN_THREAD_ONLY();
  const Rect old = frame_;
  const Size oldContent = contentRectForFrameRect(old).size;
  frame_ = frame;
  // Children shift by the parent's displacement and keep their size: a parent going from (100,
  // 100) to (130, 90) takes a child at (150, 120) to (180, 110). Their own children follow through
  // the nested setFrame. The loop runs over a copied list, so a delegate may add or remove
  // children meanwhile.
  for (const auto& child : childWindows())
    child->setFrameOrigin({child->frame_.origin.x + frame.origin.x - old.origin.x,
                           child->frame_.origin.y + frame.origin.y - old.origin.y});
  if (old.size != frame.size) {
    resizeContentView(oldContent);
    notify(didResizeNotification, "windowDidResize:");
  }
  if (old.origin != frame.origin) notify(didMoveNotification, "windowDidMove:");
}

void Window::center() {
  NS_MAIN_THREAD_ONLY();
  const auto screen = Screen::mainScreen();
  if (!screen) return;
  const Rect area = screen->visibleFrame();
  // Rounding keeps the origin on whole coordinates: in a visible area 1440 wide starting at 0, a
  // window 401 wide would start at 519.5 and is placed at 520.
  setFrameOrigin({roundHalfAwayFromZero(area.midX() - frame_.size.width / 2),
                  roundHalfAwayFromZero(area.midY() - frame_.size.height / 2)});
}

objc::Ref<Screen> Window::screen() const {
  NS_MAIN_THREAD_ONLY();
  const auto listed = Screen::screens();
  // The window's own screen wins even when another holds more of the frame. It must still be
  // listed, since a screen can go away while something keeps the object alive.
  if (const auto own = screen_.lock(); own && std::ranges::find(listed, own) != listed.end()) {
    const Rect f = frame_.standardized(), s = own->frame();
    // The comparisons include equality, so a frame without area, or one that just touches the
    // screen's edge, still counts as on it. An intersection area would be zero in both cases.
    if (f.minX() <= s.maxX() && f.maxX() >= s.minX() && f.minY() <= s.maxY() && f.maxY() >= s.minY()) return own;
  }
  objc::Ref<Screen> best;
  double bestArea = 0;
  for (const auto& candidate : listed) {
    const Rect common = candidate->frame().intersection(frame_.standardized());
    const double area = common.isEmpty() ? 0 : common.width() * common.height();
    // The strict comparison keeps the earlier screen on a tie and leaves the result null when no
    // overlap has area.
    if (area > bestArea) {
      best = candidate;
      bestArea = area;
    }
  }
  return best;
}

void Window::setContentSize(Size size) {
  NS_MAIN_THREAD_ONLY();
  const Rect content = contentRectForFrameRect(frame_);
  // Going through the content rectangle adds the title bar when the style has one. For a titled
  // frame at y 100 and height 228, a content height of 300 gives a frame height of 328 and y = 100
  // + 228 - 328 = 0, so the top stays at 328.
  const Rect frame = frameRectForContentRect({content.origin, size});
  // The top edge stays where it is, as the platform keeps it.
  setFrame({frame_.origin.x, frame_.origin.y + frame_.size.height - frame.size.height, frame.size.width, frame.size.height});
}

void Window::resizeContentView(Size) {
  // Reads the size from frame_, so the caller must have stored the new frame first. The origin is
  // zero because the content view sits at the bottom left of the frame view.
  if (contentView_) contentView_->setFrame({0, 0, contentRectForFrameRect(frame_).size.width, contentRectForFrameRect(frame_).size.height});
  layOutFrameView();
}

void Window::setStyleMask(std::uint64_t mask) {
  NS_MAIN_THREAD_ONLY();
  // Measured under the old mask, before it is replaced, so that the content keeps its place and
  // size while the frame adapts: a titled frame of 200 by 128 turned borderless becomes 200 by 100
  // at the same origin.
  const Rect content = contentRectForFrameRect(frame_);
  styleMask_ = mask;
  frame_ = frameRectForContentRect(content);
  layOutFrameView();
}

// Built on first use. The member is assigned before layOutFrameView runs, because that method
// returns at once while there is no frame view.
const objc::Ref<View>& Window::frameView() {
  NS_MAIN_THREAD_ONLY();
  if (!frameView_) {
    frameView_ = ThemeFrame::make();
    // The window lays out the content view and the title bar itself.
    frameView_->setAutoresizesSubviews(false);
    frameView_->setWindow(std::static_pointer_cast<Window>(self()));
    layOutFrameView();
  }
  return frameView_;
}

// Brings the title bar views in line with the style mask and can be repeated: the container is
// created or removed just when the titled bit and its presence disagree, then placed afresh.
void Window::layOutFrameView() {
  if (!frameView_) return;
  frameView_->setFrame({0, 0, frame_.size.width, frame_.size.height});
  // Looks at titled alone, unlike the content rectangle calculation, because a fullSizeContentView
  // window still has a title bar lying over its content.
  const bool hasTitleBar = (styleMask_ & titled) != 0;
  if (hasTitleBar && !titlebarContainer_) {
    titlebarContainer_ = TitlebarContainerView::make();
    titlebarContainer_->addSubview(TitlebarView::make());
    frameView_->addSubview(titlebarContainer_);
  } else if (!hasTitleBar && titlebarContainer_) {
    titlebarContainer_->removeFromSuperview();
    titlebarContainer_.reset();
  }
  if (!titlebarContainer_) return;
  const double top = frame_.size.height;
  // The bar hangs from the top edge and shrinks with a low frame: height 300 gives y 272 and
  // height 28, while height 20 gives y 0 and height 20.
  const Rect bar{0, std::max(0.0, top - titleBarHeight), frame_.size.width, std::min(top, titleBarHeight)};
  titlebarContainer_->setFrame(bar);
  for (const auto& view : titlebarContainer_->subviews()) view->setFrame({0, 0, bar.size.width, bar.size.height});
}

// Replaces the content view in a fixed order: the old view gives up first responder and leaves the
// hierarchy, then the new one leaves its former superview, is sized to the content area and goes
// into the frame view.
void Window::setContentView(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (view == contentView_) {
    // A content view lent to another view comes back; one in place stays.
    if (!view || view->superview() == frameView_) return;
  } else if (contentView_) {
    // Done while the old view is still in the window, so that a responder inside it is asked to
    // resign, and an edit ended, before its views go away.
    makeFirstResponder(nullptr);
    contentView_->removeFromSuperview();
    contentView_->setWindow(nullptr);
  }
  contentView_ = view;
  // A null view leaves the window without content. The frame view and title bar remain.
  if (!view) return;
  // The view may belong to another parent, or be this window's own content view lent elsewhere,
  // and has to leave there before it joins the frame view.
  if (view->superview()) view->removeFromSuperview();
  const Size size = contentRectForFrameRect(frame_).size;
  view->setFrame({0, 0, size.width, size.height});
  // Below the title bar, which draws over the content.
  frameView()->addSubview(view, View::WindowOrdering::below, nullptr);
}

void Window::setContentViewController(const objc::Ref<ViewController>& controller) {
  NS_MAIN_THREAD_ONLY();
  contentViewController_ = controller;
  // A null controller is just forgotten; the view it supplied stays as the content view.
  if (controller) setContentView(controller->view());
}

// Key status is not stored in the window. Asking the application leaves a single record, so two
// windows cannot both claim to be key.
bool Window::isKeyWindow() const { NS_MAIN_THREAD_ONLY(); return Application::shared()->keyWindow().get() == this; }

bool Window::isMainWindow() const { NS_MAIN_THREAD_ONLY(); return Application::shared()->mainWindow().get() == this; }

// A sheet may become key even when borderless, which is why presentFrontSheet sets isSheet_ before
// asking for key status.
bool Window::canBecomeKeyWindow() const { NS_MAIN_THREAD_ONLY(); return isSheet_ || (styleMask_ & titled); }

bool Window::canBecomeMainWindow() const {
  NS_MAIN_THREAD_ONLY();
  // Requires visibility, so a window has to be ordered in before it can become main. Utility
  // windows, sheets and child windows are excluded, leaving main status with a document window
  // beneath them.
  return visible_ && (styleMask_ & titled) && !(styleMask_ & utilityWindow) && !isSheet_ && !parentWindow();
}

void Window::orderFront() {
  NS_MAIN_THREAD_ONLY();
  // Showing a closed window reopens it, and a later close() then takes effect again.
  closed_ = false;
  hiddenByDeactivation_ = false;
  // The view controller hears of appearing just on the change from hidden to visible, not when a
  // visible window is brought forward again. visible_ changes between the will and did calls.
  const bool appearing = !visible_;
  if (appearing && contentViewController_) contentViewController_->viewWillAppear();
  visible_ = true;
  Application::shared()->windowOrderedFront(std::static_pointer_cast<Window>(self()));
  if (appearing && contentViewController_) contentViewController_->viewDidAppear();
  // Reported after the window itself, and the attached sheet after the children, so that they end
  // up in front of it. Hidden children stay hidden.
  for (const auto& child : childWindows())
    if (child->visible_) Application::shared()->windowOrderedFront(child);
  if (const auto sheet = attachedSheet()) Application::shared()->windowOrderedFront(sheet);
}

void Window::orderBack() {
  NS_MAIN_THREAD_ONLY();
  closed_ = false;
  visible_ = true;
  Application::shared()->windowOrderedBack(std::static_pointer_cast<Window>(self()));
}

void Window::orderOut() {
  NS_MAIN_THREAD_ONLY();
  // Cleared ahead of the early return, so that an explicit order-out drops the mark even from a
  // window that is already hidden.
  hiddenByDeactivation_ = false;
  if (!visible_) return;
  if (contentViewController_) contentViewController_->viewWillDisappear();
  visible_ = false;
  // Children go out with the window, and theirs in turn through the same call. Those already
  // hidden return early.
  for (const auto& child : childWindows()) child->orderOut();
  Application::shared()->windowOrderedOut(std::static_pointer_cast<Window>(self()));
  if (contentViewController_) contentViewController_->viewDidDisappear();
}

// The order matters: makeKeyWindow also asks for main status, which a hidden window is refused.
void Window::makeKeyAndOrderFront() {
  NS_MAIN_THREAD_ONLY();
  orderFront();
  makeKeyWindow();
}

// Does nothing when the window may not be key. A window that can be key but not main, such as a
// sheet, leaves the main window unchanged.
void Window::makeKeyWindow() {
  NS_MAIN_THREAD_ONLY();
  if (!canBecomeKeyWindow()) return;
  const auto me = std::static_pointer_cast<Window>(self());
  Application::shared()->setKeyWindow(me);
  if (canBecomeMainWindow()) Application::shared()->setMainWindow(me);
}

void Window::makeMainWindow() {
  NS_MAIN_THREAD_ONLY();
  if (canBecomeMainWindow()) Application::shared()->setMainWindow(std::static_pointer_cast<Window>(self()));
}

void Window::performClose() {
  NS_MAIN_THREAD_ONLY();
  const auto d = delegate();
  // A delegate that does not implement the question counts as agreeing; an answer of false is what
  // keeps the window open.
  if (d && objc::respondsToSelector(objc::Value(d), "windowShouldClose:") &&
      !objc::send<bool>(objc::Value(d), "windowShouldClose:", self()))
    return;
  close();
}

void Window::close() {
  NS_MAIN_THREAD_ONLY();
  // Closing a closed window does nothing, so the notification is not repeated until the window has
  // been shown again.
  if (closed_) return;
  // Notification handlers, or the application on dropping the window from its list, may release
  // the last other reference; this one keeps the object alive to the end of the method.
  const auto keep = self();
  // Posted first, while the window is still visible and still attached to its parent.
  notify(willCloseNotification, "windowWillClose:");
  orderOut();
  closed_ = true;
  if (const auto parent = parentWindow()) parent->removeChildWindow(std::static_pointer_cast<Window>(self()));
  Application::shared()->windowClosed(std::static_pointer_cast<Window>(self()));
}

void Window::keyDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  constexpr std::uint16_t escapeKeyCode = 53;
  // Escape is recognised by its character or by its key code. When no responder in the chain
  // accepts cancelOperation:, the key continues as an ordinary one.
  if (event && (event->characters() == "\x1b" || event->keyCode() == escapeKeyCode) &&
      firstResponder()->tryToPerform("cancelOperation:", objc::Value(self())))
    return;
  Responder::keyDown(event);
}

objc::Ref<Responder> Window::firstResponder() const {
  NS_MAIN_THREAD_ONLY();
  // The reference is weak, so once the responder is destroyed the window itself takes over and
  // callers do not get null.
  if (auto r = firstResponder_.lock()) return r;
  return std::static_pointer_cast<Responder>(self());
}

// Hands over in stages: the current responder may refuse to resign, which changes nothing, and the
// target may refuse to accept, which leaves the window itself as first responder. Both return
// false. Null stands for the window.
bool Window::makeFirstResponder(const objc::Ref<Responder>& responder) {
  NS_MAIN_THREAD_ONLY();
  const auto current = firstResponder();
  const auto target = responder ? responder : std::static_pointer_cast<Responder>(self());
  // While a text field is being edited the current responder is the field editor, not the field.
  // Selecting that field again therefore passes this test, ends the edit and starts a new one.
  if (target == current) return true;
  if (current.get() != this && !current->resignFirstResponder()) return false;
  firstResponder_.reset();
  // Follows the resignation, because detaching clears the editor's delegate and takes it out of
  // the field. Other responders are left alone.
  detachFieldEditor(current);
  if (target.get() == this) return true;
  if (!target->acceptsFirstResponder() || !target->becomeFirstResponder()) return false;
  // A text field is edited through the field editor, which lies inside it meanwhile.
  if (const auto field = std::dynamic_pointer_cast<TextField>(target)) {
    const auto editor = fieldEditor(true, field);
    field->addSubview(editor);
    editor->setFrame(field->bounds());
    field->beginEditing(editor);
    // The editor, not the field, is recorded, so keys go to it and later calls can tell that an
    // edit is under way.
    firstResponder_ = editor;
    return true;
  }
  firstResponder_ = target;
  return true;
}

// One editor serves the whole window, so the object asked for does not influence which one is
// returned. It moves from field to field through makeFirstResponder.
objc::Ref<Text> Window::fieldEditor(bool create, const objc::Id&) {
  if (!fieldEditor_ && create) {
    fieldEditor_ = TextView::make();
    fieldEditor_->setFieldEditor(true);
  }
  return fieldEditor_;
}

void Window::detachFieldEditor(const objc::Ref<Responder>& former) {
  if (!fieldEditor_ || former != fieldEditor_) return;
  fieldEditor_->removeFromSuperview();
  fieldEditor_->setDelegate(nullptr);
}

void Window::endEditingFor(const objc::Id& object) {
  if (!fieldEditor_ || firstResponder_.lock() != fieldEditor_) return;
  // The editor's delegate identifies whose edit is running, so a request naming some other object
  // leaves the edit alone.
  if (object && fieldEditor_->delegate() != object) return;
  // Ends the edit while the delegate is still set, since detachFieldEditor clears it. Nobody is
  // asked to resign here, unlike in makeFirstResponder, so the edit cannot be kept open by a
  // refusal.
  fieldEditor_->endEditing();
  firstResponder_.reset();
  detachFieldEditor(fieldEditor_);
}

// Returns strong references in a fresh list and skips destroyed children, so callers can iterate
// while the window's own list changes.
std::vector<objc::Ref<Window>> Window::childWindows() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Ref<Window>> result;
  for (const auto& weak : childWindows_)
    if (auto child = weak.lock()) result.push_back(child);
  return result;
}

void Window::addChildWindow(const objc::Ref<Window>& child, View::WindowOrdering ordering) {
  NS_MAIN_THREAD_ONLY();
  if (!child || child.get() == this) return;
  // Also covers a child that already belongs to this window: its old entry goes and it is appended
  // again, so the list holds no duplicates.
  if (const auto old = child->parentWindow()) old->removeChildWindow(child);
  std::erase_if(childWindows_, [](const auto& w) { return w.expired(); });
  childWindows_.push_back(child);
  child->parentWindow_ = std::static_pointer_cast<Window>(self());
  // A visible parent shows the child at once, even one that was hidden or closed. Under a hidden
  // parent the child's visibility is left as it is, and the ordering has no effect since it is not
  // stored.
  if (visible_) {
    child->closed_ = false;
    child->visible_ = true;
    if (ordering == View::WindowOrdering::below)
      Application::shared()->windowOrderedBelow(child, std::static_pointer_cast<Window>(self()));
    else
      Application::shared()->windowOrderedFront(child);
  }
}

void Window::removeChildWindow(const objc::Ref<Window>& child) {
  NS_MAIN_THREAD_ONLY();
  if (!child) return;
  std::erase_if(childWindows_, [&](const auto& w) { return w.expired() || w.lock() == child; });
  // The back link is cleared just when it points here, so passing another window's child does not
  // detach it from its real parent.
  if (child->parentWindow_.lock().get() == this) child->parentWindow_.reset();
}

void Window::beginSheet(const objc::Ref<Window>& sheet, SheetHandler handler) {
  NS_MAIN_THREAD_ONLY();
  // Refuses a sheet that is shown or still waiting on any window, since a sheet has room for one
  // parent link.
  if (!sheet || sheet.get() == this || sheet->isSheet_ || sheet->sheetParent_.lock()) return;
  sheets_.push_back({sheet, std::move(handler)});
  sheet->sheetParent_ = std::static_pointer_cast<Window>(self());
  // The first entry is shown at once. Later ones wait until endSheet reaches them.
  if (sheets_.size() == 1) presentFrontSheet();
}

void Window::beginSheet(const objc::Ref<Window>& sheet, const objc::Id& modalDelegate,
                        const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo) {
  NS_MAIN_THREAD_ONLY();
  // Wraps the older callback form in a handler. Delegate and sheet are captured weakly so that a
  // pending sheet does not keep the delegate alive; endSheet holds the sheet while the handler
  // runs, so it can still be passed on.
  beginSheet(sheet, [delegate = objc::Weak<objc::Object>(modalDelegate), selector = didEndSelector.value_or(""),
                     weakSheet = objc::Weak<Window>(sheet), contextInfo](std::int64_t code) {
    const auto receiver = delegate.lock();
    if (!receiver || selector.empty()) return;
    // An object of the managed program answers whatever it is sent; a native one only its own.
    const bool foreign = dynamic_cast<const objc::ForeignObject*>(receiver.get()) != nullptr;
    if (!foreign && !objc::respondsToSelector(objc::Value(receiver), selector)) return;
    objc::send<void>(objc::Value(receiver), selector, weakSheet.lock(), code, contextInfo);
  });
}

// Needs a non-empty queue, as both callers ensure. The sheet is copied out first, so it stays
// alive even if a delegate changes the queue.
void Window::presentFrontSheet() {
  const auto sheet = sheets_.front().sheet;
  notify(willBeginSheetNotification, "windowWillBeginSheet:");
  const Rect content = contentRectForFrameRect(frame_);
  // The proposed position is a line of no height along the top of the content area. The delegate
  // may return another rectangle, of which just the y origin is used below.
  Rect position{0, content.size.height, frame_.size.width, 0};
  if (const auto d = delegate(); d && objc::respondsToSelector(objc::Value(d), "window:willPositionSheet:usingRect:"))
    position = objc::send<Rect>(objc::Value(d), "window:willPositionSheet:usingRect:", self(), sheet, position);
  const Size size = sheet->frame_.size;
  // Set before ordering and key status, because it lets a borderless sheet become key and keeps a
  // titled one from becoming main.
  sheet->isSheet_ = true;
  // Centres the sheet and hangs its top edge from the line: with the window at (100, 100), 400
  // wide and content 300 high, a sheet of 200 by 150 lands at x = 100 + 100 = 200 and y = 100 +
  // 300 - 150 = 250.
  sheet->frame_.origin = {frame_.origin.x + (frame_.size.width - size.width) / 2, frame_.origin.y + position.origin.y - size.height};
  sheet->orderFront();
  sheet->makeKeyWindow();
  Application::shared()->modalWindowAppeared(sheet);
}

// Ends a presented sheet or withdraws a waiting one. A waiting sheet was not shown, so it skips
// the ordering and the notification, but its handler still receives the code. An unknown or null
// sheet is ignored.
void Window::endSheet(const objc::Ref<Window>& sheet, std::int64_t returnCode) {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find_if(sheets_, [&](const PendingSheet& p) { return p.sheet == sheet; });
  if (!sheet || it == sheets_.end()) return;
  // Copied because the entry is erased before the handler runs; the copy keeps both handler and
  // sheet alive until the method returns.
  const PendingSheet ended = *it;
  const bool wasPresented = sheet->isSheet_;
  sheets_.erase(it);
  sheet->sheetParent_.reset();
  if (wasPresented) {
    // Read before the sheet is ordered out, which can move key status elsewhere. The parent takes
    // it back just when the sheet had it.
    const bool wasKey = sheet->isKeyWindow();
    sheet->isSheet_ = false;
    sheet->orderOut();
    if (wasKey && visible_) makeKeyWindow();
    notify(didEndSheetNotification, "windowDidEndSheet:");
  }
  if (ended.handler) ended.handler(returnCode);
  // The handler may have begun a sheet on an empty queue, which beginSheet presents directly.
  // Checking isSheet_ keeps it from being presented a second time.
  if (!sheets_.empty() && !sheets_.front().sheet->isSheet_) presentFrontSheet();
}

objc::Ref<Window> Window::attachedSheet() const {
  NS_MAIN_THREAD_ONLY();
  // The front entry counts as attached once it is marked as a sheet, so this is still null while
  // windowWillBeginSheet: is being sent.
  if (sheets_.empty() || !sheets_.front().sheet->isSheet_) return nullptr;
  return sheets_.front().sheet;
}

std::vector<objc::Ref<Window>> Window::sheets() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Ref<Window>> result;
  for (const auto& p : sheets_) result.push_back(p.sheet);
  return result;
}

void Window::setAppearance(const objc::Ref<Appearance>& appearance) {
  NS_MAIN_THREAD_ONLY();
  const auto before = effectiveAppearance();
  appearance_ = appearance;
  // Compares effective values, so giving the window the appearance it already inherits from the
  // application notifies nobody.
  if (effectiveAppearance() != before) effectiveAppearanceChanged();
}

objc::Ref<Appearance> Window::effectiveAppearance() const {
  NS_MAIN_THREAD_ONLY();
  return appearance_ ? appearance_ : Application::shared()->effectiveAppearance();
}

void Window::effectiveAppearanceChanged() {
  NS_MAIN_THREAD_ONLY();
  observers_.didChange(objc::Value(self()), "effectiveAppearance", {}, objc::Value(effectiveAppearance()));
  // A content view with an appearance of its own does not inherit the window's, so nothing changes
  // for it.
  if (contentView_ && !contentView_->appearance()) contentView_->effectiveAppearanceChanged();
}

void Window::addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                         const objc::Value& context) {
  NS_MAIN_THREAD_ONLY();
  observers_.add(observer, keyPath, options, context);
}

void Window::removeObserver(const objc::Value& observer, const std::string& keyPath) {
  NS_MAIN_THREAD_ONLY();
  observers_.remove(observer, keyPath);
}

objc::Ref<Responder> Window::nextResponder() const {
  NS_MAIN_THREAD_ONLY();
  // A next responder set explicitly takes precedence. Without one, or a live window controller,
  // the chain ends here with null.
  if (auto explicitNext = Responder::nextResponder()) return explicitNext;
  return windowController_.lock();
}

// These four just announce the change; the application has the status itself.
void Window::becameKey() { NS_MAIN_THREAD_ONLY(); notify(didBecomeKeyNotification, "windowDidBecomeKey:"); }
void Window::resignedKey() { NS_MAIN_THREAD_ONLY(); notify(didResignKeyNotification, "windowDidResignKey:"); }
void Window::becameMain() { NS_MAIN_THREAD_ONLY(); notify(didBecomeMainNotification, "windowDidBecomeMain:"); }
void Window::resignedMain() { NS_MAIN_THREAD_ONLY(); notify(didResignMainNotification, "windowDidResignMain:"); }

namespace {

// What a window's animator answers: the same setters, applied at once.
class WindowAnimator final : public objc::Object {
 public:
  explicit WindowAnimator(objc::Weak<Window> window) : window_(std::move(window)) {}
  OBJC_OBJECT
  void setFrameOrigin(Point origin) const {
    if (const auto window = window_.lock()) window->setFrameOrigin(origin);
  }
  void setFrame(Rect frame, bool display) const {
    if (const auto window = window_.lock()) window->setFrame(frame, display);
  }
  void setAlphaValue(double alpha) const {
    if (const auto window = window_.lock()) window->setAlphaValue(alpha);
  }

 private:
  // Weak, so an animator kept after its window is gone neither prolongs the window's life nor
  // fails: its setters do nothing.
  objc::Weak<Window> window_;
};

const objc::ClassRegistration animatorRegistration{{
    .name = "NSWindowAnimator",
    .instanceMethods =
        {
            {"setFrameOrigin:", &WindowAnimator::setFrameOrigin},
            {"setFrame:display:", &WindowAnimator::setFrame},
            {"setAlphaValue:", &WindowAnimator::setAlphaValue},
        },
}};

}  // namespace

// Defined after the registration it reads, which in turn needs the class's method pointers.
const objc::Class& WindowAnimator::objcClass() const { return animatorRegistration.cls(); }

const objc::Ref<LayoutGuide>& Window::contentLayoutGuide() {
  NS_MAIN_THREAD_ONLY();
  // Kept after the first call so that constraints share one guide. Calling frameView() creates the
  // frame view when it does not exist yet.
  if (!contentLayoutGuide_) contentLayoutGuide_ = std::make_shared<LayoutGuide>(frameView());
  return contentLayoutGuide_;
}

objc::Id Window::animator() {
  NS_MAIN_THREAD_ONLY();
  return std::make_shared<WindowAnimator>(std::static_pointer_cast<Window>(self()));
}

void Window::toggleFullScreen(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // Ignoring is decided at the call; the other answers are read when the queued pass runs, so an
  // answer set in between still counts.
  if (fullScreenAnswer_ == FullScreenAnswer::ignores) return;
  Application::shared()->performOnMainLoop([weak = objc::Weak<Window>(std::static_pointer_cast<Window>(self()))] {
    const auto window = weak.lock();
    if (!window) return;
    // The direction is also read when the pass runs, so two queued toggles enter and then leave
    // instead of both entering.
    const bool entering = !(window->styleMask_ & fullScreen);
    if (entering) {
      window->notify(willEnterFullScreenNotification, "windowWillEnterFullScreen:");
    } else {
      window->notify(willExitFullScreenNotification, "windowWillExitFullScreen:");
    }
    // Leaves the style bit as it was, so the next toggle starts in the same direction again.
    if (window->fullScreenAnswer_ == FullScreenAnswer::onlyBegins) return;
    if (window->fullScreenAnswer_ == FullScreenAnswer::fails) {
      if (entering)
        window->notify(didFailToEnterFullScreenNotification, "windowDidFailToEnterFullScreen:");
      else
        window->notify(didFailToExitFullScreenNotification, "windowDidFailToExitFullScreen:");
      return;
    }
    // Flips the bit between the will and did notifications, so handlers of the first see the old
    // style and those of the second the new one.
    window->styleMask_ ^= fullScreen;
    if (entering)
      window->notify(didEnterFullScreenNotification, "windowDidEnterFullScreen:");
    else
      window->notify(didExitFullScreenNotification, "windowDidExitFullScreen:");
  });
}

void Window::notify(const char* notification, const char* delegateSelector) {
  NS_MAIN_THREAD_ONLY();
  postNotificationToDelegate(self(), delegate(), notification, delegateSelector);
}

}  // namespace ns

namespace ns {
namespace {

// Searches depth first and stops at the first view that needs display.
bool treeNeedsDisplay(const View& view) {
  if (view.needsDisplay()) return true;
  return std::ranges::any_of(view.subviews(), [](const objc::Ref<View>& child) { return treeNeedsDisplay(*child); });
}

}  // namespace

void Window::displayIfNeeded() {
  NS_MAIN_THREAD_ONLY();
  // One stale descendant is enough to display from the content view down. The title bar views lie
  // outside this tree and are not consulted.
  if (contentView_ && treeNeedsDisplay(*contentView_)) contentView_->display();
}

}  // namespace ns
