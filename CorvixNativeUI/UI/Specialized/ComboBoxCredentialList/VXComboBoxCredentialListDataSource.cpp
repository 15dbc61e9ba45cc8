/*
 * Answers a combo box's questions about its list: how many rows, what each shows, which row has a
 * given name and how typed text continues. Row numbers count headings, whereas the two searches
 * skip them but still report positions in the full list. The items sit in a shared constant vector
 * that is replaced whole and never edited, which is what lets copies share it.
 */
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSource.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using D = VXComboBoxCredentialListDataSource;

// The default case mapping, the same whatever the user's locale.
std::string lowerCased(const std::string& text) {
  std::string lowered;
  // In a Turkish locale "ADMIN" would get a dotless i and no longer match "Admin".
  icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(lowered);
  return lowered;
}

// Works on whole characters, so "e" does not begin "éclair", while "e" followed by a combining
// acute accent does. An empty prefix begins any text. The size test keeps the loop within both
// lists.
bool beginsWith(const std::string& text, const std::string& prefix) {
  const auto whole = ns::text::graphemeClusters(text);
  const auto start = ns::text::graphemeClusters(prefix);
  if (start.size() > whole.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (!ns::text::canonicallyEqual(whole[i], start[i])) return false;
  return true;
}

}  // namespace

// The combo box passed to the data source methods is ignored; the answers depend on the items and
// the other arguments alone.
VX_CLASS(VXComboBoxCredentialListDataSource,
         .protocols = {"NSComboBoxDataSource"},
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithItems:", &D::initWithItems},
             {"items",
              [](const D& self) {
                objc::Array list;
                for (const auto& item : self.items()) list.emplace_back(item);
                return list;
              }},
             {"numberOfItemsInComboBox:", [](const D& self, const objc::Value&) { return self.numberOfItems(); }},
             {"comboBox:objectValueForItemAtIndex:",
              [](const D& self, const objc::Value&, std::int64_t index) { return self.objectValueForItemAtIndex(index); }},
             {"comboBox:indexOfItemWithStringValue:",
              [](const D& self, const objc::Value&, const std::optional<std::string>& value) {
                return self.indexOfItemWithStringValue(value);
              }},
             {"comboBox:completedString:",
              [](const D& self, const objc::Value&, const std::optional<std::string>& typed) {
                return self.completedString(typed);
              }},
             {"copyWithZone:", [](const D& self, const objc::Value&) { return self.copy(); }},
         });

// Takes the list unchecked: no item may be null, since the searches and look-ups dereference them.
objc::Ref<D> D::make(Items items) {
  auto source = std::make_shared<D>();
  source->items_ = std::make_shared<const Items>(std::move(items));
  return source;
}

void D::initWithItems(const objc::Value& items) {
  const auto* list = items.array();
  if (!list)
    throw ns::Exception("NSInvalidArgumentException", "-[VXComboBoxCredentialListDataSource initWithItems:]: a list is required");
  // Collected apart and stored only after the last item passes, so an exception leaves the old
  // list in place.
  Items checked;
  for (const auto& value : *list) {
    const objc::Id* object = value.object();
    auto item = object ? std::dynamic_pointer_cast<Item>(*object) : nullptr;
    if (!item)
      throw ns::Exception("NSInvalidArgumentException",
                          "-[VXComboBoxCredentialListDataSource initWithItems:]: the list holds something other than an item");
    checked.push_back(std::move(item));
  }
  items_ = std::make_shared<const Items>(std::move(checked));
}

// With two items, 0 and 1 are valid, headings included, while -1 and 2 give nothing. The range is
// tested before the cast, which would turn a negative index into a huge one.
std::optional<std::string> D::objectValueForItemAtIndex(std::int64_t index) const {
  if (index < 0 || index >= numberOfItems()) return std::nullopt;
  return (*items_)[static_cast<std::size_t>(index)]->name();
}

// Case matters here, unlike in completion. With the heading "Servers" first and "Admin" second,
// "Admin" gives 1 and "Servers" gives notFound. Of equal names the first wins.
std::int64_t D::indexOfItemWithStringValue(const std::optional<std::string>& value) const {
  if (!value) return notFound;
  for (std::size_t i = 0; i < items_->size(); ++i) {
    const auto& item = (*items_)[i];
    if (!item->isCategory() && ns::text::canonicallyEqual(item->name(), *value)) return static_cast<std::int64_t>(i);
  }
  return notFound;
}

// Returns the name as the item spells it, so "aD" becomes "Admin". The first match in list order
// wins, and empty text therefore completes to the first entry that is not a heading.
std::optional<std::string> D::completedString(const std::optional<std::string>& typed) const {
  if (!typed) return std::nullopt;
  const auto prefix = lowerCased(*typed);
  for (const auto& item : *items_)
    if (!item->isCategory() && beginsWith(lowerCased(item->name()), prefix)) return item->name();
  return std::nullopt;
}

// Initialising either object again later swaps its own pointer and leaves the other's list alone.
objc::Ref<D> D::copy() const {
  auto copied = std::make_shared<D>();
  copied->items_ = items_;
  return copied;
}
