/*
 * Models a popover's life without drawing it: showing checks the anchor and content, hosts loose
 * content in a window, runs the controller's appearance callbacks and lists the popover as shown.
 * Closing undoes these steps. Delegate notifications bracket both sequences, and the controller's
 * callbacks fall between them. A shared list of strong references keeps shown popovers alive, and
 * clicks outside are answered from a copy of it.
 */
#include "Platform/AppKit/Popover.h"

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DelegateNotification.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"

namespace ns {
namespace {

const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSPopoverDelegate",
    .selectors = {"popoverWillShow:", "popoverDidShow:", "popoverWillClose:", "popoverDidClose:"},
}};

// Integers from messages are brought into range before they become enums: a behavior of 7 turns
// into 2 and -1 into 0.
std::vector<objc::MethodDef> popoverMethods() {
  using P = Popover;
  return {
      {"behavior", [](const P& p) { return static_cast<std::int64_t>(p.behavior()); }},
      {"setBehavior:",
       [](P& p, std::int64_t behavior) { p.setBehavior(static_cast<P::Behavior>(std::clamp<std::int64_t>(behavior, 0, 2))); }},
      {"contentViewController", &P::contentViewController},
      {"setContentViewController:", &P::setContentViewController},
      {"contentSize", &P::contentSize},
      {"setContentSize:", &P::setContentSize},
      {"appearance", &P::appearance},
      {"setAppearance:", &P::setAppearance},
      {"effectiveAppearance", &P::effectiveAppearance},
      {"animates", &P::animates},
      {"setAnimates:", &P::setAnimates},
      {"delegate", &P::delegate},
      {"setDelegate:", &P::setDelegate},
      {"isShown", &P::isShown},
      {"showRelativeToRect:ofView:preferredEdge:",
       [](P& p, Rect rect, const objc::Ref<View>& view, std::uint64_t edge) {
         // The edge is unsigned, so an upper bound is enough: 9 becomes 3.
         p.show(rect, view, static_cast<RectEdge>(std::min<std::uint64_t>(edge, 3)));
       }},
      {"close", &P::close},
      {"performClose:", [](P& p, const objc::Value&) { p.performClose(); }},
      {"positioningRect", &P::positioningRect},
  };
}

// The list is built on first use and holds strong references, so a popover that is in it needs no
// other owner.
std::vector<objc::Ref<Popover>>& shown() {
  static std::vector<objc::Ref<Popover>> popovers;
  return popovers;
}

}  // namespace

OBJC_CLASS(Popover, "NSPopover", .alloc = objc::allocate<Popover>, .superclass = "NSResponder",
           .instanceMethods = popoverMethods());

void Popover::setContentViewController(const objc::Ref<ViewController>& controller) {
  NS_MAIN_THREAD_ONLY();
  contentViewController_ = controller;
}

Size Popover::contentSize() const {
  NS_MAIN_THREAD_ONLY();
  if (contentSize_) return *contentSize_;
  // The size is read only from a view that is already loaded, so asking for it does not make the
  // controller load one.
  if (contentViewController_ && contentViewController_->isViewLoaded()) return contentViewController_->view()->frame().size;
  return {};
}

objc::Ref<Appearance> Popover::effectiveAppearance() const {
  NS_MAIN_THREAD_ONLY();
  return appearance_ ? appearance_ : Application::shared()->effectiveAppearance();
}

void Popover::show(Rect rect, const objc::Ref<View>& view, RectEdge edge) {
  NS_MAIN_THREAD_ONLY();
  // Both checks come before any member is written, so a show that raises leaves the popover as it
  // was.
  if (!view || !view->window())
    throw Exception("NSInternalInconsistencyException",
                          "NSPopover: the positioning view must be in a window");
  if (!contentViewController_)
    throw Exception("NSInternalInconsistencyException", "NSPopover: no content view controller");
  positioningRect_ = rect.isEmpty() ? view->bounds() : rect;
  positioningView_ = view;
  preferredEdge_ = edge;
  // Showing a shown popover again only moves its recorded position; the delegate and controller
  // hear nothing.
  if (shown_) return;
  // Delegate and controller code runs below and may drop the last outside reference, so this one
  // holds the popover until the method returns.
  const auto keep = self();
  notify(willShowNotification, "popoverWillShow:");
  const auto controller = contentViewController_;
  const auto& content = controller->view();
  // The content takes key presses (key equivalents, Escape) in a window of its own.
  if (!content->window()) {
    // The size is asked for after the view has been fetched, so a view's frame counts when no size
    // was set.
    const Size size = contentSize();
    contentWindow_ = Window::make({0, 0, size.width, size.height}, 0);
    // The content moves to the window's corner, since the window was made to its size and any old
    // offset would push it out.
    content->setFrameOrigin({0, 0});
    contentWindow_->contentView()->addSubview(content);
    contentWindow_->orderFront();
  }
  controller->viewWillAppear();
  controller->viewWillLayout();
  // The flag and the list change between the callbacks: viewWillAppear still finds the popover not
  // shown, viewDidAppear finds it shown.
  shown_ = true;
  shown().push_back(std::static_pointer_cast<Popover>(keep));
  controller->viewDidAppear();
  notify(didShowNotification, "popoverDidShow:");
}

void Popover::close() {
  NS_MAIN_THREAD_ONLY();
  if (!shown_) return;
  // The list may hold the last reference, and erasing it below would otherwise destroy the popover
  // in the middle of this method.
  const auto keep = self();
  notify(willCloseNotification, "popoverWillClose:");
  const auto controller = contentViewController_;
  if (controller) controller->viewWillDisappear();
  shown_ = false;
  std::erase(shown(), keep);
  if (controller) controller->viewDidDisappear();
  // The member is emptied first, so contentWindow() is already null when popoverDidClose: arrives.
  // Content that was in another window when shown has no window here and stays where it is.
  if (const auto window = std::exchange(contentWindow_, nullptr)) {
    if (controller && controller->isViewLoaded()) controller->view()->removeFromSuperview();
    window->orderOut();
  }
  notify(didCloseNotification, "popoverDidClose:");
}

std::vector<objc::Ref<Popover>> Popover::shownPopovers() { return shown(); }

void Popover::closeOnClickOutside() {
  // Closing erases from the shared list, so the loop walks the copy that shownPopovers returns;
  // its references also keep each popover alive meanwhile.
  for (const auto& popover : shownPopovers())
    if (popover->behavior() != Behavior::applicationDefined) popover->close();
}

void Popover::notify(const char* notification, const char* delegateSelector) {
  postNotificationToDelegate(self(), delegate(), notification, delegateSelector);
}

}  // namespace ns
