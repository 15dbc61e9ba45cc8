/*
 * Exposes a toolbar to the runtime and turns its state into a configuration dictionary and back.
 * Reading back is lenient: an entry that is absent, of the wrong kind or out of range leaves its
 * field alone. Setting items rebuilds the identifier list that the dictionary carries. The size
 * modes on offer are found by asking the toolbar itself through the runtime.
 */
#include "Platform/AppKit/Toolbar.h"

#include <charconv>
#include <optional>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// Both items and visibleItems answer with the full item list.
OBJC_CLASS(Toolbar, "NSToolbar", .alloc = objc::allocate<Toolbar>,
           .instanceMethods = {
               {"initWithIdentifier:", &Toolbar::initWithIdentifier},
               {"identifier", &Toolbar::identifier},
               {"displayMode", &Toolbar::displayMode},
               {"setDisplayMode:", &Toolbar::setDisplayMode},
               {"sizeMode", &Toolbar::sizeMode},
               {"setSizeMode:", &Toolbar::setSizeMode},
               {"isVisible", &Toolbar::isVisible},
               {"setVisible:", &Toolbar::setVisible},
               {"configurationDictionary", &Toolbar::configurationDictionary},
               {"setConfigurationFromDictionary:", &Toolbar::setConfigurationFromDictionary},
               {"_allowsSizeMode:", &Toolbar::allowsSizeMode},
               {"items", &Toolbar::items},
               {"visibleItems", &Toolbar::items},
               {"selectedItemIdentifier", &Toolbar::selectedItemIdentifier},
               {"setSelectedItemIdentifier:", &Toolbar::setSelectedItemIdentifier},
           });

namespace {

constexpr const char* displayModeKey = "TB Display Mode";
constexpr const char* iconSizeModeKey = "TB Icon Size Mode";
constexpr const char* isShownKey = "TB Is Shown";
constexpr const char* itemIdentifiersKey = "TB Item Identifiers";
constexpr const char* sizeModeKey = "TB Size Mode";

// A whole number, or its decimal text.
std::optional<std::int64_t> integer(const objc::Dictionary& configuration, const char* key) {
  const auto it = configuration.find(key);
  if (it == configuration.end()) return std::nullopt;
  const objc::Value& value = it->second;
  // A boolean counts as a number, so true reads as 1, which is what the shown entry needs.
  if (value.kind() == objc::Kind::integer || value.kind() == objc::Kind::unsignedInteger ||
      value.kind() == objc::Kind::boolean)
    return value.int64Value();
  if (const auto* text = value.string()) {
    std::int64_t number = 0;
    const auto* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, number);
    // The text must be a number from its first character to its last: "2" gives 2, while "2x", "
    // 2" and the empty text give nothing.
    if (error == std::errc() && rest == end) return number;
  }
  return std::nullopt;
}

}  // namespace

objc::Dictionary Toolbar::configurationDictionary() const {
  NS_MAIN_THREAD_ONLY();
  objc::Array identifiers;
  for (const auto& identifier : itemIdentifiers_) identifiers.emplace_back(identifier);
  // The size mode is written under two keys, but setConfigurationFromDictionary reads only "TB
  // Size Mode" back. Visibility is written as 1 or 0, not as a boolean.
  return {{displayModeKey, displayMode_},
          {iconSizeModeKey, sizeMode_},
          {isShownKey, std::int64_t{visible_ ? 1 : 0}},
          {itemIdentifiersKey, std::move(identifiers)},
          {sizeModeKey, sizeMode_}};
}

void Toolbar::setConfigurationFromDictionary(const objc::Dictionary& configuration) {
  NS_MAIN_THREAD_ONLY();
  // Each entry is judged alone: a display mode of 7 is ignored while a size mode of 2 in the same
  // dictionary is taken.
  if (const auto mode = integer(configuration, displayModeKey); mode && *mode >= 0 && *mode <= 3) displayMode_ = *mode;
  if (const auto mode = integer(configuration, sizeModeKey); mode && *mode >= 0 && *mode <= 2) sizeMode_ = *mode;
  if (const auto shown = integer(configuration, isShownKey); shown && (*shown == 0 || *shown == 1)) visible_ = *shown;
  const auto items = configuration.find(itemIdentifiersKey);
  if (items == configuration.end() || !items->second.array()) return;
  // Collected aside and moved in at the end, so a list such as "a", 5 leaves the old identifiers
  // whole. The modes and visibility taken above stay changed even then.
  std::vector<std::string> identifiers;
  for (const auto& item : *items->second.array()) {
    if (!item.string()) return;
    identifiers.push_back(*item.string());
  }
  itemIdentifiers_ = std::move(identifiers);
}

void Toolbar::setItems(std::vector<objc::Ref<ToolbarItem>> items) {
  NS_MAIN_THREAD_ONLY();
  // Null items must go first, because the loop below asks each item for its identifier.
  std::erase(items, nullptr);
  // Rebuilt from the items, which drops identifiers set earlier by setItemIdentifiers or a
  // configuration.
  itemIdentifiers_.clear();
  for (const auto& item : items) itemIdentifiers_.push_back(item->itemIdentifier());
  items_ = std::move(items);
}

// The plain toolbar accepts every mode, whatever the number; a subclass narrows this by overriding
// the method or the selector.
bool Toolbar::allowsSizeMode(std::int64_t) const {
  NS_MAIN_THREAD_ONLY();
  return true;
}

std::vector<std::int64_t> Toolbar::offeredSizeModes() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<std::int64_t> offered;
  // Sent as a message rather than called directly, so an implementation known only to the runtime
  // is asked too. With the answer above, the result is 0, 1, 2 in that order.
  for (const std::int64_t mode : {defaultSize, regularSize, smallSize})
    if (objc::send<bool>(objc::Value(self()), "_allowsSizeMode:", mode)) offered.push_back(mode);
  return offered;
}

}  // namespace ns
