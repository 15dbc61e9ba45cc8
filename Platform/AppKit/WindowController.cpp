/*
 * Pairs a window with the object that controls it. The window is made lazily: window() loads it on
 * first need, setWindow() links the two in both directions, and showWindow() and the content view
 * controller accessors go through window(), so they can trigger the load too. close() reads the
 * stored window directly and never loads one.
 */
#include "Platform/AppKit/WindowController.h"

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ViewController.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> windowControllerMethods() {
  using C = WindowController;
  return {
      {"initWithWindow:", &C::initWithWindow},
      {"window", &C::window},
      {"setWindow:", &C::setWindow},
      {"isWindowLoaded", &C::isWindowLoaded},
      {"windowWillLoad", &C::windowWillLoad},
      {"loadWindow", &C::loadWindow},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
      {"showWindow:", [](C& c, const objc::Value&) { c.showWindow(); }},
      {"close", &C::close},
      {"contentViewController", &C::contentViewController},
      {"setContentViewController:", &C::setContentViewController},
  };
}

}  // namespace

OBJC_CLASS(WindowController, "NSWindowController",
         .alloc = objc::allocate<WindowController>,
         .superclass = "NSResponder",
         .instanceMethods = windowControllerMethods());

objc::Ref<WindowController> WindowController::make(const objc::Ref<Window>& window) {
  auto controller = std::make_shared<WindowController>();
  controller->setWindow(window);
  return controller;
}

objc::Ref<Window> WindowController::window() {
  NS_MAIN_THREAD_ONLY();
  // loading_ stops recursion: a loadWindow override that calls window() gets null instead of
  // starting a second load. It is cleared before windowDidLoad, which can then call window() and
  // receive the finished window. If no window was set, windowDidLoad is skipped and the next call
  // tries again.
  if (!window_ && !loading_) {
    loading_ = true;
    windowWillLoad();
    loadWindow();
    loading_ = false;
    if (window_) windowDidLoad();
  }
  return window_;
}

void WindowController::loadWindow() {
  NS_MAIN_THREAD_ONLY();
  if (const auto name = windowNibName())
    if (auto built = InterfaceBuilders::build(*name, self())) setWindow(built);
}

void WindowController::setWindow(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  // The old window drops its link to this controller before the new one is stored; setting the
  // same window again skips that.
  if (window_ && window_ != window) window_->setWindowController(nullptr);
  window_ = window;
  if (window) window->setWindowController(std::static_pointer_cast<WindowController>(self()));
}

void WindowController::showWindow() {
  NS_MAIN_THREAD_ONLY();
  if (const auto w = window()) w->makeKeyAndOrderFront();
}

void WindowController::close() {
  NS_MAIN_THREAD_ONLY();
  if (window_) window_->close();
}

objc::Ref<ViewController> WindowController::contentViewController() {
  NS_MAIN_THREAD_ONLY();
  const auto w = window();
  return w ? w->contentViewController() : nullptr;
}

void WindowController::setContentViewController(const objc::Ref<ViewController>& controller) {
  NS_MAIN_THREAD_ONLY();
  if (const auto w = window()) w->setContentViewController(controller);
}

}  // namespace ns
