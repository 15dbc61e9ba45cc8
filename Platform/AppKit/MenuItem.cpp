/*
 * Puts menu items within reach of selector-based calls and implements the setters that touch other
 * objects. The method table forwards to the same members C++ callers use, so both routes share one
 * behaviour. Links between an item, its menu and its submenu are kept in step here: attaching a
 * submenu and moving the item to a menu both write the submenu's supermenu, so the two calls may
 * come in either order. An attached view likewise gets a link back to its item.
 */
#include "Platform/AppKit/MenuItem.h"

#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/View.h"

namespace ns {
namespace {

// An absent title or key equivalent is stored as an empty string, because those fields are plain
// strings. An absent action, identifier or tool tip stays absent.
std::vector<objc::MethodDef> menuItemMethods() {
  using I = MenuItem;
  return {
      {"initWithTitle:action:keyEquivalent:",
       [](I& item, const std::optional<std::string>& title, const std::optional<std::string>& action,
          const std::optional<std::string>& key) { item.initWithTitle(title.value_or(""), action, key.value_or("")); }},
      {"title", &I::title},
      {"setTitle:", [](I& item, const std::optional<std::string>& title) { item.setTitle(title.value_or("")); }},
      {"attributedTitle", &I::attributedTitle},
      {"setAttributedTitle:", &I::setAttributedTitle},
      {"tag", &I::tag},
      {"setTag:", &I::setTag},
      {"action", &I::action},
      {"setAction:", &I::setAction},
      {"target", &I::target},
      {"setTarget:", &I::setTarget},
      {"keyEquivalent", &I::keyEquivalent},
      {"setKeyEquivalent:", [](I& item, const std::optional<std::string>& key) { item.setKeyEquivalent(key.value_or("")); }},
      {"keyEquivalentModifierMask", &I::keyEquivalentModifierMask},
      {"setKeyEquivalentModifierMask:", &I::setKeyEquivalentModifierMask},
      {"representedObject", &I::representedObject},
      {"setRepresentedObject:", &I::setRepresentedObject},
      {"state", &I::state},
      {"setState:", &I::setState},
      {"identifier", &I::identifier},
      {"setIdentifier:", &I::setIdentifier},
      {"isEnabled", &I::isEnabled},
      {"setEnabled:", &I::setEnabled},
      {"isHidden", &I::isHidden},
      {"setHidden:", &I::setHidden},
      {"image", &I::image},
      {"setImage:", &I::setImage},
      {"toolTip", &I::toolTip},
      {"setToolTip:", &I::setToolTip},
      {"isSeparatorItem", &I::isSeparatorItem},
      {"submenu", &I::submenu},
      {"setSubmenu:", &I::setSubmenu},
      {"hasSubmenu", &I::hasSubmenu},
      {"menu", &I::menu},
      {"view", &I::view},
      {"setView:", &I::setView},
  };
}

}  // namespace

OBJC_CLASS(MenuItem, "NSMenuItem",
           .alloc = objc::allocate<MenuItem>,
           .instanceMethods = menuItemMethods(),
           .classMethods = {{"separatorItem", &MenuItem::separatorItem}});

objc::Ref<MenuItem> MenuItem::make(std::string title, std::optional<std::string> action, std::string keyEquivalent) {
  auto item = std::make_shared<MenuItem>();
  item->initWithTitle(std::move(title), std::move(action), std::move(keyEquivalent));
  return item;
}

void MenuItem::initWithTitle(std::string title, std::optional<std::string> action, std::string keyEquivalent) {
  NS_MAIN_THREAD_ONLY();
  title_ = std::move(title);
  // An empty selector name counts as no action, so "" and nullopt both leave action_ without a
  // value.
  action_ = action && !action->empty() ? std::move(action) : std::nullopt;
  keyEquivalent_ = std::move(keyEquivalent);
}

objc::Ref<MenuItem> MenuItem::separatorItem() {
  auto item = std::make_shared<MenuItem>();
  item->separator_ = true;
  // The flag starts out false because a separator cannot be chosen.
  item->enabled_ = false;
  return item;
}

void MenuItem::setAttributedTitle(const objc::Ref<AttributedString>& title) {
  NS_MAIN_THREAD_ONLY();
  attributedTitle_ = title;
  // The plain title follows the attributed one, so lookups by title still find the item. Clearing
  // the attributed title keeps the last plain text.
  if (title) title_ = title->string();
}

void MenuItem::setSubmenu(const objc::Ref<Menu>& submenu) {
  NS_MAIN_THREAD_ONLY();
  // The old submenu is unlinked before the new one is linked. In the other order, setting the same
  // submenu again would end with its supermenu cleared.
  if (submenu_) submenu_->setSupermenu(nullptr);
  submenu_ = submenu;
  // For an item in no menu this passes null; setMenu fills in the link once the item joins one.
  if (submenu) submenu->setSupermenu(menu());
}

void MenuItem::setView(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  // Without this early return, setting the same view again would take it out of its superview.
  if (view_ == view) return;
  if (view_) {
    view_->removeFromSuperview();
    // The old view may live on elsewhere, so it must not keep pointing at this item.
    view_->setMenuItem(nullptr);
  }
  view_ = view;
  if (view) view->setMenuItem(std::static_pointer_cast<MenuItem>(self()));
}

void MenuItem::setMenu(const objc::Ref<Menu>& menu) {
  NS_MAIN_THREAD_ONLY();
  menu_ = menu;
  // A null menu is passed on too, so removing the item also detaches its submenu.
  if (submenu_) submenu_->setSupermenu(menu);
}

}  // namespace ns
