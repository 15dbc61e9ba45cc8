/*
 * Builds one list entry and exposes it to Objective-C. Both make() and the registered initialiser
 * go through initWithName(), the one method that writes the fields.
 */
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSourceItem.h"

#include "Platform/ObjC/Registration.h"

using I = VXComboBoxCredentialListDataSourceItem;

// Either copy selector gives a separate item, built afresh from the same three values.
VX_CLASS(VXComboBoxCredentialListDataSourceItem,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithName:subtitle:isCategory:", &I::initWithName},
             {"name", &I::name},
             {"subtitle", &I::subtitle},
             {"isCategory", &I::isCategory},
             {"copy", &I::copy},
             {"copyWithZone:", [](const I& self, const objc::Value&) { return self.copy(); }},
         });

objc::Ref<I> I::make(std::string name, std::string subtitle, bool isCategory) {
  auto item = std::make_shared<I>();
  item->initWithName(name, subtitle, isCategory);
  return item;
}

// Absent and empty texts cannot be told apart afterwards.
void I::initWithName(const std::optional<std::string>& name, const std::optional<std::string>& subtitle, bool isCategory) {
  name_ = name.value_or("");
  subtitle_ = subtitle.value_or("");
  isCategory_ = isCategory;
}
