// The interface file "VXPluginUpdateView": the 183-point detail row with the plug-in's icon and
// incompatibility mark, name, publisher and both versions, the release-notes label with its spinner
// and the box holding the notes' text view (in a scroll view) and web view.

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXPluginUpdateViewController;

// The parent keeps the field alive after addSubview, which matters because the controller's
// outlets hold it weakly.
objc::Ref<ns::TextField> label(ns::View& parent, ns::Rect frame) {
  auto field = ns::TextField::makeLabel("");
  field->setFrame(frame);
  parent.addSubview(field);
  return field;
}

// Returns null for an owner of another class. Otherwise it hands every outlet to the owner, whose
// references are weak: the returned root view is what keeps the whole tree alive.
objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 560, 183});

  // Coordinates start at the bottom left: 123 + 48 = 171, which leaves 12 points below the top
  // edge at 183.
  auto icon = ns::ImageView::make({12, 123, 48, 48});
  view->addSubview(icon);
  owner->setImageViewPluginIcon(icon);

  // Covers the icon's lower right corner (x 44 to 60, y 123 to 139) and is drawn over it because
  // it is added later.
  auto warning = ns::ImageView::make({44, 123, 16, 16});
  view->addSubview(warning);
  owner->setImageViewWarning(warning);

  owner->setTextFieldPluginName(label(*view, {72, 153, 300, 18}));
  owner->setTextFieldPluginPublisher(label(*view, {72, 135, 300, 16}));
  owner->setTextFieldPluginInstalledVersion(label(*view, {380, 153, 168, 16}));
  owner->setTextFieldPluginUpdateVersion(label(*view, {380, 135, 168, 16}));
  owner->setTextFieldReleaseNotesLabel(label(*view, {12, 100, 500, 16}));

  auto progress = ns::ProgressIndicator::make({530, 100, 16, 16});
  progress->setStyle(ns::ProgressIndicator::Style::spinning);
  // Stopping the animation also hides the spinner, so the controller has no separate hide step.
  progress->setDisplayedWhenStopped(false);
  view->addSubview(progress);
  owner->setProgressIndicatorReleaseNotes(progress);

  auto box = ns::Box::make({12, 8, 536, 88});
  box->setAutoresizingMask(vx_autoresizingMaskAll);
  view->addSubview(box);
  owner->setBoxReleaseNotes(box);

  auto scroll = ns::ScrollView::make({0, 0, 536, 88});
  scroll->setAutoresizingMask(vx_autoresizingMaskAll);
  auto text = ns::TextView::make({0, 0, 536, 88});
  text->setEditable(false);
  // The controller hides the text through its enclosing scroll view, so the text must sit inside
  // one.
  scroll->setDocumentView(text);
  box->addSubview(scroll);
  owner->setTextViewReleaseNotes(text);

  // Shares the scroll view's frame; the controller hides one of the two whenever it shows the
  // other.
  auto web = ns::WKWebView::make({0, 0, 536, 88});
  web->setAutoresizingMask(vx_autoresizingMaskAll);
  box->addSubview(web);
  owner->setWebViewReleaseNotes(web);
  return view;
}

// Runs during static initialization and registers build under the same constant that the
// controller's nibName returns.
const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, build);

}  // namespace
