// The interface file "VXAboutWindow": 549 × 337 points of content. The top box holds the logo with
// the alternate logo behind it at the same place; below them the version line, the copyright
// notice, a separator and the More information and Website buttons. Every view keeps its distance
// to the top edge, so growing the window downwards uncovers the credits text below. The two close
// buttons (Escape, Command-W) are there for their keys only. The controller is the window's delegate.

#include "CorvixNativeUI/UI/Specialized/About/VXAboutWindowController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXAboutWindowController;
using ns::View;

constexpr double logoHeight = 128;

objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, C::windowWidth, C::windowHeight}, ns::Window::titled | ns::Window::closable);
  window->setDelegate(ownerObject);
  const auto& content = window->contentView();
  const auto pinned = [&](const objc::Ref<View>& view) {
    view->setAutoresizingMask(View::minYMargin);
    content->addSubview(view);
  };

  auto top = ns::Box::make({0, C::windowHeight - 160, C::windowWidth, 160}, ns::Box::BoxType::custom);
  pinned(top);
  owner->setBoxTopContainer(top);

  const ns::Rect logoFrame{(C::windowWidth - 256) / 2, C::windowHeight - logoHeight, 256, logoHeight};
  auto alternate = ns::ImageView::make(logoFrame);
  pinned(alternate);
  owner->setImageViewAlternateLogo(alternate);
  auto logo = ns::ImageView::make(logoFrame);
  pinned(logo);
  owner->setImageViewLogo(logo);

  auto version = ns::TextField::makeLabel("");
  version->setFrame({20, 144, C::windowWidth - 40, 20});
  pinned(version);
  owner->setTextFieldVersion(version);

  auto copyright = ns::TextField::makeLabel("");
  copyright->setFrame({20, 96, C::windowWidth - 40, 40});
  pinned(copyright);
  owner->setTextFieldCopyright(copyright);

  auto line = ns::Box::make({20, 84, C::windowWidth - 40, 1}, ns::Box::BoxType::separator);
  pinned(line);
  owner->setLineSeparator(line);

  auto more = ns::Button::makeWithTitle("More information", ownerObject, "buttonMoreInformation_action:");
  more->setFrame({20, 36, 180, 28});
  pinned(more);
  owner->setButtonMoreInformation(more);

  auto website = ns::Button::makeWithTitle("Website", ownerObject, "buttonWebsite_action:");
  website->setFrame({C::windowWidth - 200, 36, 180, 28});
  pinned(website);
  owner->setButtonWebsite(website);

  auto close = ns::Button::makeWithTitle("", ownerObject, "buttonClose_action:");
  close->setKeyEquivalent("\x1b");
  pinned(close);
  owner->setButtonClose(close);
  auto alternateClose = ns::Button::makeWithTitle("", ownerObject, "buttonAlternateClose_action:");
  alternateClose->setKeyEquivalent("w");
  alternateClose->setKeyEquivalentModifierMask(ns::Event::command);
  pinned(alternateClose);
  owner->setButtonAlternateClose(alternateClose);

  // Below the bottom edge until the window grows by 92 points.
  auto scroll = ns::ScrollView::make({20, 10 - C::heightChange, C::windowWidth - 40, C::heightChange - 20});
  auto credits = ns::TextView::make({0, 0, C::windowWidth - 40, C::heightChange - 20});
  credits->setEditable(false);
  credits->setDrawsBackground(false);
  scroll->setDocumentView(credits);
  pinned(scroll);
  owner->setTextViewThirdPartyCredits(credits);
  return window;
}

const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
