#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// One entry of a credential list in a combo box: a name to show, complete and put into the field,
// an optional subtitle shown after it, or a heading (a category) that is never picked or matched.
class VXComboBoxCredentialListDataSourceItem final : public objc::Object {
 public:
  static objc::Ref<VXComboBoxCredentialListDataSourceItem> make(std::string name, std::string subtitle, bool isCategory);
  OBJC_OBJECT
  // Nil texts read "".
  void initWithName(const std::optional<std::string>& name, const std::optional<std::string>& subtitle, bool isCategory);

  const std::string& name() const { return name_; }
  const std::string& subtitle() const { return subtitle_; }
  bool isCategory() const { return isCategory_; }
  objc::Ref<VXComboBoxCredentialListDataSourceItem> copy() const { return make(name_, subtitle_, isCategory_); }

 private:
  std::string name_;
  std::string subtitle_;
  bool isCategory_ = false;
};
