// The interface file "VXDisconnectedConnectionView": a box around the connection's icon and name
// with the status image beside them, the two subtitle lines below, and Connect and Close Tab.

#include "CorvixNativeUI/UI/Specialized/DisconnectedConnection/VXDisconnectedConnectionViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"

namespace {

using C = VXDisconnectedConnectionViewController;

// What the header shows when the connection brings no icon of its own.
const objc::Ref<ns::Image>& placeholderIcon() {
  static const objc::Ref<ns::Image> icon = ns::Image::make({48, 48});
  return icon;
}

objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 520, 220}, ns::Window::titled);
  const auto& content = window->contentView();

  auto box = ns::Box::make({20, 20, 480, 180});
  content->addSubview(box);
  owner->setBoxMain(box);
  auto icon = ns::ImageView::make({40, 130, 48, 48});
  icon->setImage(placeholderIcon());
  content->addSubview(icon);
  owner->setImageViewHeader(icon);
  auto header = ns::TextField::makeLabel("");
  header->setFrame({100, 150, 340, 22});
  content->addSubview(header);
  owner->setTextFieldHeader(header);
  auto status = ns::ImageView::make({450, 153, 16, 16});
  content->addSubview(status);
  owner->setImageViewStatus(status);
  auto subtitle1 = ns::TextField::makeLabel("");
  subtitle1->setFrame({40, 100, 440, 17});
  content->addSubview(subtitle1);
  owner->setTextFieldSubtitle1(subtitle1);
  auto subtitle2 = ns::TextField::makeLabel("");
  subtitle2->setFrame({40, 78, 440, 17});
  content->addSubview(subtitle2);
  owner->setTextFieldSubtitle2(subtitle2);

  auto connect = ns::Button::make({260, 32, 110, 32});
  connect->setTarget(ownerObject);
  connect->setAction("buttonConnect_action:");
  content->addSubview(connect);
  owner->setButtonConnect(connect);
  auto closeTab = ns::Button::make({376, 32, 110, 32});
  closeTab->setTarget(ownerObject);
  closeTab->setAction("buttonCloseTab_action:");
  content->addSubview(closeTab);
  owner->setButtonCloseTab(closeTab);
  return window;
}

const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
