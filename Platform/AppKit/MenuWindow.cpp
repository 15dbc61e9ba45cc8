#include "Platform/AppKit/MenuWindow.h"

#include <algorithm>

namespace ns {

objc::Ref<MenuWindow> MenuWindow::open(const Menu& menu) {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Ref<View>> views;
  double width = 0, height = 0;
  for (const auto& item : menu.items()) {
    const auto& view = item->view();
    if (!view || item->isHidden()) continue;
    views.push_back(view);
    width = std::max(width, view->frame().width());
    height += view->frame().height();
  }
  if (views.empty()) return nullptr;
  auto window = std::make_shared<MenuWindow>();
  window->initWithContentRect({0, 0, width, height}, borderless);
  const auto& content = window->contentView();
  double top = height;
  for (const auto& view : views) {
    top -= view->frame().height();
    view->setFrameOrigin({0, top});
    content->addSubview(view);
  }
  window->views_ = std::move(views);
  window->makeKeyAndOrderFront();
  return window;
}

void MenuWindow::dismiss() {
  NS_MAIN_THREAD_ONLY();
  const auto keep = self();
  for (const auto& view : std::exchange(views_, {}))
    if (view->window().get() == this) view->removeFromSuperview();
  close();
}

}  // namespace ns
