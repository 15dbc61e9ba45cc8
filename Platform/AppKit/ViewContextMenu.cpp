/*
 * Answers a right-button press with the menu that menuForEvent picks: willOpenMenu may change it
 * first, then it pops up over the view.
 */
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/View.h"

namespace ns {
namespace {

const objc::CategoryRegistration category{{
    .className = "NSView",
    .instanceMethods = {
        {"menu", &View::menu},
        {"setMenu:", &View::setMenu},
        {"menuForEvent:", [](View& view, const objc::Ref<Event>& event) { return view.menuForEvent(event); }},
    },
}};

}  // namespace

objc::Ref<Menu> View::menuForEvent(const objc::Ref<Event>&) {
  NS_MAIN_THREAD_ONLY();
  return menu_;
}

void View::rightMouseDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  // A virtual call, so a subclass's menu counts here, even when menu_ is null.
  const auto menu = menuForEvent(event);
  if (!menu) {
    Responder::rightMouseDown(event);
    return;
  }
  willOpenMenu(menu, event);
  Menu::popUpContextMenu(menu, event, std::static_pointer_cast<View>(self()), nullptr);
}

}  // namespace ns
