// The interface file "VXPluginInstallWindow": the plug-in's icon with title and question beside it,
// the release-notes label with its spinner, the box holding the notes' text view (in a scroll view)
// and web view, Cancel (Escape) and the confirm button (Return).

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/InstallWindow/VXPluginInstallWindowController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXPluginInstallWindowController;

// Returns null when the owner is not this controller type. The owner keeps its outlets as weak
// references, so every view also has to be placed in the window's view tree; a view set only on
// the owner would be gone once this function returns.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 520, 420}, ns::Window::titled);
  const auto& content = window->contentView();

  auto icon = ns::ImageView::make({20, 352, 48, 48});
  content->addSubview(icon);
  owner->setImageViewIcon(icon);

  auto title = ns::TextField::makeLabel("Install Plugin");
  title->setFrame({80, 378, 420, 22});
  content->addSubview(title);
  owner->setTextFieldTitle(title);

  auto subtitle = ns::TextField::makeLabel("");
  subtitle->setFrame({80, 336, 420, 36});
  content->addSubview(subtitle);
  owner->setTextFieldSubtitle(subtitle);

  auto label = ns::TextField::makeLabel("Release Notes:");
  label->setFrame({20, 306, 440, 18});
  content->addSubview(label);
  owner->setTextFieldReleaseNotesLabel(label);

  auto progress = ns::ProgressIndicator::make({480, 306, 18, 18});
  progress->setStyle(ns::ProgressIndicator::Style::spinning);
  // Keeps the spinner out of sight until the controller starts its animation.
  progress->setDisplayedWhenStopped(false);
  content->addSubview(progress);
  owner->setProgressIndicator(progress);

  auto box = ns::Box::make({20, 56, 480, 244});
  content->addSubview(box);
  owner->setBoxReleaseNotes(box);

  // The frame is in the box's own coordinates, so it fills the 480 by 244 box. The web view below
  // gets the same frame, which is why one of the two has to be hidden.
  auto scroll = ns::ScrollView::make({0, 0, 480, 244});
  scroll->setAutoresizingMask(vx_autoresizingMaskAll);
  auto text = ns::TextView::make({0, 0, 480, 244});
  text->setEditable(false);
  scroll->setDocumentView(text);
  // The web view is the one visible at first; showReleaseNotes swaps the two when the notes cannot
  // be rendered as HTML.
  scroll->setHidden(true);
  box->addSubview(scroll);
  owner->setTextViewReleaseNotes(text);

  auto web = ns::WKWebView::make({0, 0, 480, 244});
  web->setAutoresizingMask(vx_autoresizingMaskAll);
  box->addSubview(web);
  owner->setWebViewReleaseNotes(web);

  // The button finds its handler by selector name, so the string must match an entry in the
  // controller's method table.
  auto cancel = ns::Button::makeWithTitle("Cancel", ownerObject, "buttonCancel_action:");
  cancel->setFrame({306, 14, 96, 28});
  cancel->setKeyEquivalent("\x1b");
  content->addSubview(cancel);
  owner->setButtonCancel(cancel);

  auto confirm = ns::Button::makeWithTitle("Yes, install", ownerObject, "buttonInstall_action:");
  confirm->setFrame({406, 14, 96, 28});
  confirm->setKeyEquivalent("\r");
  content->addSubview(confirm);
  owner->setButtonInstall(confirm);
  return window;
}

// Registers the builder during static initialization, under the same constant that the
// controller's windowNibName returns.
const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
