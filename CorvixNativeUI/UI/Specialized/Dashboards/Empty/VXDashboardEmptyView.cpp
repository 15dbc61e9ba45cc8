// The interface file "VXDashboardEmptyView": the information image centred above one line of text.

#include "CorvixNativeUI/UI/Specialized/Dashboards/Empty/VXDashboardEmptyViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"

namespace {

using C = VXDashboardEmptyViewController;

// Returns nullptr when the owner is nil or of another class, before any view is made. Each view is
// added to the content view before it goes to its outlet, since the owner holds its outlets weakly
// and the superview is what keeps the views alive.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 480, 320}, ns::Window::titled);
  const auto& content = window->contentView();
  // The x of 208 is (480 - 64) / 2, which centres the image; flexible margins on all sides keep it
  // centred when resized.
  auto image = ns::ImageView::make({208, 168, 64, 64});
  image->setAutoresizingMask(ns::View::minXMargin | ns::View::maxXMargin | ns::View::minYMargin | ns::View::maxYMargin);
  content->addSubview(image);
  owner->setImageViewInfo(image);
  auto text = ns::TextField::makeLabel("");
  text->setFrame({20, 130, 440, 20});
  text->setAlignment(ns::TextAlignment::center);
  text->setAutoresizingMask(ns::View::widthSizable | ns::View::minYMargin | ns::View::maxYMargin);
  content->addSubview(text);
  owner->setTextFieldNoDashboardAvailable(text);
  return window;
}

const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
