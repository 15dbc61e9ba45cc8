#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/AppKit/Color.h"

namespace ns {

// A named list of colours under keys (NSColorList), kept in the order the keys were first set.
// Linux has no service of colour lists: the system offers one list, "System", holding the system
// catalog's dynamic colours under their catalog names, which cannot be edited.
class ColorList final : public objc::Object {
 public:
  ColorList() = default;
  static objc::Ref<ColorList> make(std::optional<std::string> name);
  // The lists the system offers, the same objects on every call.
  static const std::vector<objc::Ref<ColorList>>& availableColorLists();
  static objc::Ref<ColorList> named(std::string_view name);
  OBJC_OBJECT

  void initWithName(std::optional<std::string> name) { name_ = std::move(name); }
  const std::optional<std::string>& name() const { return name_; }
  bool isEditable() const { return editable_; }
  std::vector<std::string> allKeys() const;
  objc::Ref<Color> colorWithKey(std::string_view key) const;
  // A new key goes last, a known one keeps its place. Raises NSColorListNotEditableException on a
  // list that cannot be edited and NSInvalidArgumentException for a missing colour.
  void setColor(const objc::Ref<Color>& color, const std::string& key);

 private:
  std::optional<std::string> name_;
  bool editable_ = true;
  std::vector<std::pair<std::string, objc::Ref<Color>>> entries_;
};

}  // namespace ns
