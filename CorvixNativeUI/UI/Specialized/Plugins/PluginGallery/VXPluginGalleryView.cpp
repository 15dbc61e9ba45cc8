// The interface file "VXPluginGalleryView": the gallery's web view filling the view, transparent
// until the page is revealed, with the spinner centred over it while the page loads.

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/VXPluginGalleryViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"

namespace {

using C = VXPluginGalleryViewController;

objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 900, 600});

  auto web = VXWebView::make({0, 0, 900, 600});
  web->setAutoresizingMask(vx_autoresizingMaskAll);
  web->setAlphaValue(0.0);
  view->addSubview(web);
  owner->setWebView(web);

  auto spinner = ns::ProgressIndicator::make({434, 284, 32, 32});
  spinner->setStyle(ns::ProgressIndicator::Style::spinning);
  spinner->setDisplayedWhenStopped(false);
  view->addSubview(spinner);
  owner->setProgressIndicator(spinner);
  return view;
}

const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, build);

}  // namespace
