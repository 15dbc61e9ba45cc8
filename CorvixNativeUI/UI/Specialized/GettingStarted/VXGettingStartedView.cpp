// The interface file "VXGettingStartedView": one web view filling the view.

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/GettingStarted/VXGettingStartedViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"

namespace {

using C = VXGettingStartedViewController;

// Gives no view when the owner is of another class. The owner refers to the web view only weakly,
// so being a subview of the returned view is what keeps it alive.
objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 800, 600});
  auto web = VXWebView::make({0, 0, 800, 600});
  web->setAutoresizingMask(vx_autoresizingMaskAll);
  view->addSubview(web);
  owner->setWebView(web);
  return view;
}

// Initialising this constant registers the builder under the name that nibName() returns.
const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, build);

}  // namespace
