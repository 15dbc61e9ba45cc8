// The interface file "VXNotesView": the icon and the object's name as a header with the search
// field beside them, the note's web view below, the Edit button at the bottom. The note's own
// scripts never run in its web view.

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Notes/VXNotesViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"

namespace {

using C = VXNotesViewController;

objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 480, 360}, ns::Window::titled);
  const auto& content = window->contentView();

  auto icon = ns::ImageView::make({12, 320, 28, 28});
  content->addSubview(icon);
  owner->setImageViewIcon(icon);

  auto name = ns::TextField::makeLabel("");
  name->setFrame({48, 325, 240, 18});
  content->addSubview(name);
  owner->setTextFieldDisplayName(name);

  auto search = ns::SearchField::make({300, 322, 168, 24});
  search->setTarget(ownerObject);
  search->setAction("searchFieldMain_action:");
  content->addSubview(search);
  owner->setSearchFieldMain(search);

  auto configuration = ns::WKWebViewConfiguration::make();
  configuration->defaultWebpagePreferences()->setAllowsContentJavaScript(false);
  auto web = VXWebView::make({0, 48, 480, 264}, configuration);
  web->setAutoresizingMask(vx_autoresizingMaskAll);
  content->addSubview(web);
  owner->setWebViewNote(web);

  auto edit = ns::Button::make({388, 10, 80, 28});
  edit->setTitle("Edit");
  edit->setTarget(ownerObject);
  edit->setAction("buttonEdit_action:");
  content->addSubview(edit);
  owner->setButtonEdit(edit);
  return window;
}

const bool added = ns::InterfaceBuilders::add(VXNotesViewController::interfaceFileName, build);

}  // namespace
