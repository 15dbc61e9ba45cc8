/*
 * Builds a controller's view on first use and ties the two together in the responder chain. The
 * first view() call runs loadView, which tries the window builders, then the view builders, then
 * settles for an empty view. setView makes the controller the view's next responder, and
 * viewDidChangeSize follows that same link to find the controllers to tell.
 */
#include "Platform/AppKit/ViewController.h"

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> viewControllerMethods() {
  using C = ViewController;
  return {
      {"view", &C::view},
      {"setView:", &C::setView},
      {"isViewLoaded", &C::isViewLoaded},
      {"loadView", &C::loadView},
      {"nibName", &C::nibName},
      {"awakeFromNib", &C::awakeFromNib},
      {"viewDidLoad", &C::viewDidLoad},
      {"viewWillAppear", &C::viewWillAppear},
      {"viewDidAppear", &C::viewDidAppear},
      {"viewWillDisappear", &C::viewWillDisappear},
      {"viewDidDisappear", &C::viewDidDisappear},
      {"viewDidLayout", &C::viewDidLayout},
      {"viewWillLayout", &C::viewWillLayout},
      {"preferredContentSize", &C::preferredContentSize},
      {"setPreferredContentSize:", &C::setPreferredContentSize},
      {"title", &C::title},
      {"setTitle:", &C::setTitle},
      {"representedObject", &C::representedObject},
      {"setRepresentedObject:", &C::setRepresentedObject},
  };
}

}  // namespace

OBJC_CLASS(ViewController, "NSViewController",
         .alloc = objc::allocate<ViewController>,
         .superclass = "NSResponder",
         .instanceMethods = viewControllerMethods());

const objc::Ref<View>& ViewController::view() {
  NS_MAIN_THREAD_ONLY();
  if (!view_) {
    loadView();
    // viewDidLoad runs only once view_ is set, so a view() call from inside it returns at once
    // instead of loading again.
    if (!view_) fatal("NSViewController: loadView did not set a view");
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  view_ = view;
  if (view) view->setNextResponder(std::static_pointer_cast<Responder>(self()));
}

void ViewController::loadView() {
  NS_MAIN_THREAD_ONLY();
  if (const auto name = nibName())
    if (const auto window = InterfaceBuilders::build(*name, self())) {
      // The view leaves the builder's window, as a top-level view of an interface file has none.
      const auto content = window->contentView();
      // The local keeps the content alive while the window takes an empty view in its place.
      window->setContentView(View::make());
      setView(content);
      awakeFromNib();
      return;
    }
  if (const auto name = nibName())
    if (const auto view = InterfaceBuilders::buildView(*name, self())) {
      setView(view);
      awakeFromNib();
      return;
    }
  setView(View::make());
}

objc::Ref<Responder> ViewController::nextResponder() const {
  NS_MAIN_THREAD_ONLY();
  if (auto explicitNext = Responder::nextResponder()) return explicitNext;
  if (!view_) return nullptr;
  // A window's content view hands on to the window, not to the frame view above it.
  if (const auto window = view_->window(); window && window->contentView() == view_) return window;
  if (auto parent = view_->superview()) return parent;
  return view_->window();
}

void ViewController::viewDidChangeSize(View& view) {
  NS_MAIN_THREAD_ONLY();
  // A view's controller is its own next responder (setView: makes it so).
  const auto tell = [](const View& changed) {
    // The qualified call reads the stored link, not the answer of View's own override. The view_
    // check leaves out a controller that follows a view it does not own.
    if (const auto controller = std::dynamic_pointer_cast<ViewController>(changed.Responder::nextResponder());
        controller && controller->view_.get() == &changed)
      controller->viewDidLayout();
  };
  tell(view);
  // A copy, as viewDidLayout may add or remove subviews during the loop.
  const auto children = view.subviews();
  for (const auto& child : children) tell(*child);
}

}  // namespace ns
