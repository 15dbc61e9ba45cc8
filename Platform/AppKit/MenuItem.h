/*
 * Holds the state of one menu entry and the links that place it in a menu tree. Most accessors
 * read or write a single field after the main-thread check; the setters for the attributed title,
 * submenu, view and menu also update a second field or another object. Ownership runs downwards:
 * an item keeps its submenu and view alive, while its menu and target are held weakly. Setters
 * send no action; choosing and enabling are driven by the menu.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/Foundation/AttributedString.h"

namespace ns {

// Declared rather than included, because the menu header includes this one and needs the full item
// type.
class Menu;
class View;

// An entry of a menu (NSMenuItem): what it shows, what choosing it sends, and its submenu. Open to
// subclasses, which may act on a state change.
class MenuItem : public objc::Object {
 public:
  MenuItem() = default;
  // Without an action or key the result is a plain titled entry, enabled, visible and in no menu.
  static objc::Ref<MenuItem> make(std::string title, std::optional<std::string> action = std::nullopt,
                                  std::string keyEquivalent = "");
  // Returns a new item on each call, since an item can belong to only one menu at a time.
  static objc::Ref<MenuItem> separatorItem();
  OBJC_OBJECT
  void initWithTitle(std::string title, std::optional<std::string> action, std::string keyEquivalent);

  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return title_; }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }
  const objc::Ref<AttributedString>& attributedTitle() const { NS_MAIN_THREAD_ONLY(); return attributedTitle_; }
  // Also replaces the plain title when given a string; null leaves the plain title as it was.
  void setAttributedTitle(const objc::Ref<AttributedString>& title);
  std::int64_t tag() const { NS_MAIN_THREAD_ONLY(); return tag_; }
  void setTag(std::int64_t tag) { NS_MAIN_THREAD_ONLY(); tag_ = tag; }
  const std::optional<std::string>& action() const { NS_MAIN_THREAD_ONLY(); return action_; }
  void setAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); action_ = std::move(action); }
  // Held weakly; with none, the action travels the responder chain.
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return target_.lock(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); target_ = target; }
  const std::string& keyEquivalent() const { NS_MAIN_THREAD_ONLY(); return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { NS_MAIN_THREAD_ONLY(); keyEquivalent_ = std::move(key); }
  std::uint64_t keyEquivalentModifierMask() const { NS_MAIN_THREAD_ONLY(); return modifierMask_; }
  void setKeyEquivalentModifierMask(std::uint64_t mask) { NS_MAIN_THREAD_ONLY(); modifierMask_ = mask; }
  const objc::Value& representedObject() const { NS_MAIN_THREAD_ONLY(); return representedObject_; }
  void setRepresentedObject(objc::Value object) { NS_MAIN_THREAD_ONLY(); representedObject_ = std::move(object); }
  std::int64_t state() const { NS_MAIN_THREAD_ONLY(); return state_; }
  // Virtual so that a subclass can react to the change. A setState: message reaches the override
  // too, because the method table calls through a pointer to this virtual member. An override has
  // to call this version to have the value stored.
  virtual void setState(std::int64_t state) { NS_MAIN_THREAD_ONLY(); state_ = state; }
  const std::optional<std::string>& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  void setIdentifier(std::optional<std::string> identifier) { NS_MAIN_THREAD_ONLY(); identifier_ = std::move(identifier); }
  bool isEnabled() const { NS_MAIN_THREAD_ONLY(); return enabled_; }
  // Lasts only until the next update when the menu autoenables its items; otherwise it stays as
  // set.
  void setEnabled(bool enabled) { NS_MAIN_THREAD_ONLY(); enabled_ = enabled; }
  bool isHidden() const { NS_MAIN_THREAD_ONLY(); return hidden_; }
  void setHidden(bool hidden) { NS_MAIN_THREAD_ONLY(); hidden_ = hidden; }
  const objc::Ref<Image>& image() const { NS_MAIN_THREAD_ONLY(); return image_; }
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); image_ = image; }
  const std::optional<std::string>& toolTip() const { NS_MAIN_THREAD_ONLY(); return toolTip_; }
  void setToolTip(std::optional<std::string> toolTip) { NS_MAIN_THREAD_ONLY(); toolTip_ = std::move(toolTip); }
  bool isSeparatorItem() const { NS_MAIN_THREAD_ONLY(); return separator_; }
  // A view shown in place of the title, owned by the item; it sits in the menu's window while the
  // menu is open.
  const objc::Ref<View>& view() const { NS_MAIN_THREAD_ONLY(); return view_; }
  // Setting null takes the current view out of its superview and drops it; setting the same view
  // does nothing.
  void setView(const objc::Ref<View>& view);

  const objc::Ref<Menu>& submenu() const { NS_MAIN_THREAD_ONLY(); return submenu_; }
  // The submenu's supermenu becomes this item's menu.
  void setSubmenu(const objc::Ref<Menu>& submenu);
  // True for an empty submenu as well, since only its presence is tested.
  bool hasSubmenu() const { NS_MAIN_THREAD_ONLY(); return submenu_ != nullptr; }
  objc::Ref<Menu> menu() const { NS_MAIN_THREAD_ONLY(); return menu_.lock(); }
  // Called by the menu that takes or gives up the item.
  void setMenu(const objc::Ref<Menu>& menu);

 private:
  std::string title_;
  objc::Ref<AttributedString> attributedTitle_;
  std::int64_t tag_ = 0;
  std::optional<std::string> action_;
  // Weak, so an item does not keep its target alive. Once the target is gone, target() returns
  // null, just as if none had been set.
  objc::Weak<objc::Object> target_;
  std::string keyEquivalent_;
  // A key equivalent therefore goes with the Command key unless another mask is set: "x" means
  // Command-X.
  std::uint64_t modifierMask_ = ModifierFlag::command;
  objc::Value representedObject_;
  std::int64_t state_ = ControlState::off;
  std::optional<std::string> identifier_;
  bool enabled_ = true;
  bool hidden_ = false;
  objc::Ref<Image> image_;
  std::optional<std::string> toolTip_;
  // Has no setter: only separatorItem() turns it on, so an ordinary item cannot become a separator
  // later.
  bool separator_ = false;
  objc::Ref<Menu> submenu_;
  // Weak because the menu owns its items; a strong link back would form a cycle and neither would
  // be freed.
  objc::Weak<Menu> menu_;
  objc::Ref<View> view_;
};

}  // namespace ns
