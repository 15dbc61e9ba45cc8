#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/AppKit/ToolbarItem.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A window's toolbar: its items by identifier and how it shows them. The configuration
// dictionary is what the platform saves of it ("TB Display Mode", "TB Icon Size Mode",
// "TB Is Shown", "TB Item Identifiers", "TB Size Mode").
class Toolbar : public objc::Object {
 public:
  enum SizeMode : std::int64_t { defaultSize = 0, regularSize = 1, smallSize = 2 };

  Toolbar() = default;
  explicit Toolbar(std::string identifier) : identifier_(std::move(identifier)) {}
  static objc::Ref<Toolbar> make(std::string identifier) { return std::make_shared<Toolbar>(std::move(identifier)); }
  OBJC_OBJECT

  // The runtime's initWithIdentifier: on an allocated instance.
  void initWithIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  const std::string& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  std::int64_t displayMode() const { NS_MAIN_THREAD_ONLY(); return displayMode_; }
  void setDisplayMode(std::int64_t mode) { NS_MAIN_THREAD_ONLY(); displayMode_ = mode; }
  std::int64_t sizeMode() const { NS_MAIN_THREAD_ONLY(); return sizeMode_; }
  void setSizeMode(std::int64_t mode) { NS_MAIN_THREAD_ONLY(); sizeMode_ = mode; }
  bool isVisible() const { NS_MAIN_THREAD_ONLY(); return visible_; }
  void setVisible(bool visible) { NS_MAIN_THREAD_ONLY(); visible_ = visible; }
  const std::vector<std::string>& itemIdentifiers() const { NS_MAIN_THREAD_ONLY(); return itemIdentifiers_; }
  void setItemIdentifiers(std::vector<std::string> identifiers) {
    NS_MAIN_THREAD_ONLY();
    itemIdentifiers_ = std::move(identifiers);
  }

  // The items shown, in order; their identifiers follow them.
  const std::vector<objc::Ref<ToolbarItem>>& items() const { NS_MAIN_THREAD_ONLY(); return items_; }
  void setItems(std::vector<objc::Ref<ToolbarItem>> items);
  const std::optional<std::string>& selectedItemIdentifier() const { NS_MAIN_THREAD_ONLY(); return selected_; }
  void setSelectedItemIdentifier(std::optional<std::string> identifier) {
    NS_MAIN_THREAD_ONLY();
    selected_ = std::move(identifier);
  }

  // Whether the mode may be chosen; asked by selector, so a subclass's answer counts.
  virtual bool allowsSizeMode(std::int64_t mode) const;
  // The modes the toolbar offers the user, each asked through _allowsSizeMode:.
  std::vector<std::int64_t> offeredSizeModes() const;

  objc::Dictionary configurationDictionary() const;
  // Takes each known entry that reads as its kind (numbers also as their decimal text, as the
  // old-style text gives them back); anything else is left as it was.
  void setConfigurationFromDictionary(const objc::Dictionary& configuration);

 private:
  std::string identifier_;
  std::int64_t displayMode_ = 0;
  std::int64_t sizeMode_ = 0;
  bool visible_ = true;
  std::vector<std::string> itemIdentifiers_;
  std::vector<objc::Ref<ToolbarItem>> items_;
  std::optional<std::string> selected_;
};

}  // namespace ns
