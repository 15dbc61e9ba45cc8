/*
 * Opens a borderless window around the views of a menu's visible items, and takes it down again.
 * open() measures and stacks the views and takes key status; dismiss() undoes this in reverse.
 */
#include "Platform/AppKit/MenuWindow.h"

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"

namespace ns {

OBJC_CLASS(MenuWindow, "NSMenuWindow", .superclass = "NSWindow");

objc::Ref<MenuWindow> MenuWindow::open(const Menu& menu) {
  std::vector<objc::Ref<View>> views;
  for (const auto& item : menu.items())
    if (item->view() && !item->isHidden()) views.push_back(item->view());
  if (views.empty()) return nullptr;
  double width = 0, height = 0;
  for (const auto& view : views) {
    width = std::max(width, view->frame().size.width);
    height += view->frame().size.height;
  }
  auto window = std::make_shared<MenuWindow>();
  window->initWithContentRect({0, 0, width, height}, borderless);
  window->setLevel(modalPanelLevel);
  double top = height;
  for (const auto& view : views) {
    // Heights of 26 and 20 give a window of 46, so the first view sits at 20 and the second at 0.
    top -= view->frame().size.height;
    view->setFrameOrigin({0, top});
    window->contentView()->addSubview(view);
  }
  window->views_ = std::move(views);
  // Read before this window becomes key, or it would remember itself.
  window->previousKey_ = Application::shared()->keyWindow();
  window->makeKeyAndOrderFront();
  return window;
}

void MenuWindow::dismiss() {
  NS_MAIN_THREAD_ONLY();
  const auto keep = self();
  // A view that has since moved to another window is left there.
  for (const auto& view : views_)
    if (view->window().get() == this) view->removeFromSuperview();
  views_.clear();
  close();
  if (const auto previous = previousKey_.lock(); previous && previous->isVisible()) previous->makeKeyWindow();
}

}  // namespace ns
