/*
 * Keeps colours under string keys in a vector of pairs, so the order of the keys is the order of
 * insertion and a lookup is a linear search. The system's own list is built on first use from the
 * colour catalog and then locked; lists made by callers stay editable. Lookup by name covers the
 * system's lists only, so a list from make is not found through named.
 */
#include "Platform/AppKit/ColorList.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ColorList, "NSColorList",
           .alloc = objc::allocate<ColorList>,
           .instanceMethods = {{"initWithName:", &ColorList::initWithName},
                               {"name", &ColorList::name},
                               {"isEditable", &ColorList::isEditable},
                               {"allKeys", &ColorList::allKeys},
                               {"colorWithKey:",
                                [](const ColorList& list, const std::string& key) { return list.colorWithKey(key); }},
                               {"setColor:forKey:", &ColorList::setColor}},
           .classMethods = {{"availableColorLists", [] { return ColorList::availableColorLists(); }},
                            {"colorListNamed:", [](const std::string& name) { return ColorList::named(name); }}});

objc::Ref<ColorList> ColorList::make(std::optional<std::string> name) {
  auto list = std::make_shared<ColorList>();
  list->initWithName(std::move(name));
  return list;
}

const std::vector<objc::Ref<ColorList>>& ColorList::availableColorLists() {
  // Built once and then kept, so callers may hold the reference and compare the lists by identity.
  static const std::vector<objc::Ref<ColorList>> lists = [] {
    auto system = make(std::string(Color::systemCatalog));
    // The entries are the shared system colours, not copies, so looking up a key gives the same
    // object as Color::system with that name. The list is locked only after it is filled.
    for (const auto& name : Color::systemColorNames()) system->entries_.emplace_back(name, Color::system(name));
    system->editable_ = false;
    return std::vector<objc::Ref<ColorList>>{system};
  }();
  return lists;
}

objc::Ref<ColorList> ColorList::named(std::string_view name) {
  // A list without a name matches no string, not even an empty one.
  for (const auto& list : availableColorLists())
    if (list->name_ == name) return list;
  return nullptr;
}

std::vector<std::string> ColorList::allKeys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

objc::Ref<Color> ColorList::colorWithKey(std::string_view key) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [key](const auto& entry) { return entry.first == key; });
  return it == entries_.end() ? nullptr : it->second;
}

void ColorList::setColor(const objc::Ref<Color>& color, const std::string& key) {
  // Being editable is checked before the colour, so a missing colour on a locked list raises the
  // not-editable exception. Both checks come before any change, and a failed call leaves the
  // entries as they were.
  if (!editable_)
    throw Exception("NSColorListNotEditableException",
                    fmt::format("The color list {} cannot be edited", name_.value_or("")));
  if (!color) throw Exception("NSInvalidArgumentException", "-[NSColorList setColor:forKey:]: no colour");
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&key](const auto& entry) { return entry.first == key; });
  // Setting b, a and then b again leaves the keys as b, a, with the newer colour under b.
  if (it != entries_.end())
    it->second = color;
  else
    entries_.emplace_back(key, color);
}

}  // namespace ns
