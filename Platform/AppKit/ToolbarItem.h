/*
 * Holds the data of one toolbar button: its identifier, label, tool tip, image, and the target and
 * action of a click. The accessors only store and return these values under a main-thread check;
 * nothing here draws the button or sends the action. Toolbar reads the identifier when it is given
 * its items.
 */
#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// One button of a toolbar (NSToolbarItem): what it shows and what clicking it sends.
class ToolbarItem final : public objc::Object {
 public:
  // Leaves the identifier empty until initWithItemIdentifier fills it.
  ToolbarItem() = default;
  explicit ToolbarItem(std::string identifier) : identifier_(std::move(identifier)) {}
  static objc::Ref<ToolbarItem> make(std::string identifier) {
    return std::make_shared<ToolbarItem>(std::move(identifier));
  }
  OBJC_OBJECT
  void initWithItemIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  const std::string& itemIdentifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  const std::string& label() const { NS_MAIN_THREAD_ONLY(); return label_; }
  void setLabel(std::string label) { NS_MAIN_THREAD_ONLY(); label_ = std::move(label); }
  const std::optional<std::string>& toolTip() const { NS_MAIN_THREAD_ONLY(); return toolTip_; }
  void setToolTip(std::optional<std::string> toolTip) { NS_MAIN_THREAD_ONLY(); toolTip_ = std::move(toolTip); }
  const objc::Ref<Image>& image() const { NS_MAIN_THREAD_ONLY(); return image_; }
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); image_ = image; }
  // Held weakly, as a control's target is.
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return target_.lock(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); target_ = target; }
  const std::optional<std::string>& action() const { NS_MAIN_THREAD_ONLY(); return action_; }
  void setAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); action_ = std::move(action); }

 private:
  // Toolbar::setItems copies this, so changing it afterwards doesn't reach the toolbar's own list.
  std::string identifier_;
  std::string label_;
  std::optional<std::string> toolTip_;
  objc::Ref<Image> image_;
  // Doesn't keep the target alive: once its last owner lets go, target() returns null, so callers
  // must check.
  objc::Weak<objc::Object> target_;
  // The selector's name as text; empty when there is no action.
  std::optional<std::string> action_;
};

}  // namespace ns
