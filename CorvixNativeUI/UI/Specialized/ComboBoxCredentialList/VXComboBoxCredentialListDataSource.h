#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSourceItem.h"

// Serves a combo box the names of its credential list and completes what the user types: the
// first entry (never a heading) whose name, lower-cased in the root locale, begins with the typed
// text lower-cased alike, compared character by character (canonically equivalent characters
// equal). The items are immutable; a copy shares them.
class VXComboBoxCredentialListDataSource final : public objc::Object {
 public:
  using Item = VXComboBoxCredentialListDataSourceItem;
  using Items = std::vector<objc::Ref<Item>>;
  static constexpr std::int64_t notFound = 0x7fffffffffffffff;

  static objc::Ref<VXComboBoxCredentialListDataSource> make(Items items);
  OBJC_OBJECT
  // A list holding anything but items raises NSInvalidArgumentException.
  void initWithItems(const objc::Value& items);

  const Items& items() const { return *items_; }
  std::int64_t numberOfItems() const { return static_cast<std::int64_t>(items_->size()); }
  std::optional<std::string> objectValueForItemAtIndex(std::int64_t index) const;
  std::int64_t indexOfItemWithStringValue(const std::optional<std::string>& value) const;
  std::optional<std::string> completedString(const std::optional<std::string>& typed) const;
  objc::Ref<VXComboBoxCredentialListDataSource> copy() const;

 private:
  std::shared_ptr<const Items> items_ = std::make_shared<const Items>();
};
