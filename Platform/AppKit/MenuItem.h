#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/AttributedString.h"

namespace ns {

class Menu;

// An entry of a menu (NSMenuItem): what it shows, what choosing it sends, and its submenu.
class MenuItem final : public objc::Object {
 public:
  MenuItem() = default;
  static objc::Ref<MenuItem> make(std::string title, std::optional<std::string> action = std::nullopt,
                                  std::string keyEquivalent = "");
  static objc::Ref<MenuItem> separatorItem();
  OBJC_OBJECT
  void initWithTitle(std::string title, std::optional<std::string> action, std::string keyEquivalent);

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const objc::Ref<AttributedString>& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(const objc::Ref<AttributedString>& title);
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  const std::optional<std::string>& action() const { return action_; }
  void setAction(std::optional<std::string> action) { action_ = std::move(action); }
  // Held weakly; with none, the action travels the responder chain.
  objc::Id target() const { return target_.lock(); }
  void setTarget(const objc::Id& target) { target_ = target; }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
  std::uint64_t keyEquivalentModifierMask() const { return modifierMask_; }
  void setKeyEquivalentModifierMask(std::uint64_t mask) { modifierMask_ = mask; }
  const objc::Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(objc::Value object) { representedObject_ = std::move(object); }
  std::int64_t state() const { return state_; }
  void setState(std::int64_t state) { state_ = state; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  const objc::Ref<Image>& image() const { return image_; }
  void setImage(const objc::Ref<Image>& image) { image_ = image; }
  const std::optional<std::string>& toolTip() const { return toolTip_; }
  void setToolTip(std::optional<std::string> toolTip) { toolTip_ = std::move(toolTip); }
  bool isSeparatorItem() const { return separator_; }

  const objc::Ref<Menu>& submenu() const { return submenu_; }
  // The submenu's supermenu becomes this item's menu.
  void setSubmenu(const objc::Ref<Menu>& submenu);
  bool hasSubmenu() const { return submenu_ != nullptr; }
  objc::Ref<Menu> menu() const { return menu_.lock(); }
  // Called by the menu that takes or gives up the item.
  void setMenu(const objc::Ref<Menu>& menu);

 private:
  std::string title_;
  objc::Ref<AttributedString> attributedTitle_;
  std::int64_t tag_ = 0;
  std::optional<std::string> action_;
  objc::Weak<objc::Object> target_;
  std::string keyEquivalent_;
  std::uint64_t modifierMask_ = ModifierFlag::command;
  objc::Value representedObject_;
  std::int64_t state_ = ControlState::off;
  bool enabled_ = true;
  bool hidden_ = false;
  objc::Ref<Image> image_;
  std::optional<std::string> toolTip_;
  bool separator_ = false;
  objc::Ref<Menu> submenu_;
  objc::Weak<Menu> menu_;
};

}  // namespace ns
