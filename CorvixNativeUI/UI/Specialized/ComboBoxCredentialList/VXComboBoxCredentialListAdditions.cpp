/*
 * Gives a combo box its credential list, both as C++ functions and as an Objective-C property
 * added by a category that calls them. The attached data source is the one record of the items:
 * the getter finds it again under its associated key. Setting a list always makes a new source and
 * delegate.
 */
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListAdditions.h"

#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListTableViewDelegate.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Items = VXComboBoxCredentialListDataSource::Items;

const objc::CategoryRegistration category{{
    .className = "VXComboBox",
    .instanceMethods =
        {
            {"credentialListItems",
             [](const VXComboBox& self) {
               // Nil means that no list is set; an empty list comes back as an empty array.
               const auto items = vx_credentialListItems(self);
               if (!items) return objc::Value();
               objc::Array list;
               for (const auto& item : *items) list.emplace_back(item);
               return objc::Value(std::move(list));
             }},
            {"setCredentialListItems:",
             [](VXComboBox& self, const objc::Value& value) {
               if (value.isNil()) return vx_setCredentialListItems(self, std::nullopt);
               // Checked before anything changes: a bad list keeps the old one.
               auto source = std::make_shared<VXComboBoxCredentialListDataSource>();
               source->initWithItems(value);
               // The source above only converts and checks the list; this call makes the one that
               // is installed.
               vx_setCredentialListItems(self, source->items());
             }},
        },
}};

}  // namespace

// Gives nothing when no object is attached under the key or when it is not this kind of source.
std::optional<Items> vx_credentialListItems(const VXComboBox& comboBox) {
  const auto attached = comboBox.associatedValue(VXComboBox::AssociatedKey::dataSource);
  const objc::Id* object = attached.object();
  const auto source = object ? std::dynamic_pointer_cast<VXComboBoxCredentialListDataSource>(*object) : nullptr;
  if (!source) return std::nullopt;
  return source->items();
}

void vx_setCredentialListItems(VXComboBox& comboBox, const std::optional<Items>& items) {
  // These locals keep the new objects alive until they are attached below, because the box itself
  // does not.
  objc::Ref<VXComboBoxCredentialListDataSource> source;
  objc::Ref<VXComboBoxCredentialListTableViewDelegate> delegate;
  if (items) {
    source = VXComboBoxCredentialListDataSource::make(*items);
    delegate = VXComboBoxCredentialListTableViewDelegate::make();
    comboBox.setUsesDataSource(true);
    comboBox.setDataSource(source);
    comboBox.setTableViewDelegate(objc::Value(delegate));
  } else {
    comboBox.setTableViewDelegate(objc::Value());
    comboBox.setDataSource(nullptr);
    comboBox.setUsesDataSource(false);
  }
  // Attaching comes last: replacing the old values may free the old source and delegate, and by
  // now the box no longer refers to them. Without items both values are empty, which clears the
  // keys.
  comboBox.setAssociatedValue(VXComboBox::AssociatedKey::dataSource, objc::Value(source));
  comboBox.setAssociatedValue(VXComboBox::AssociatedKey::tableViewDelegate, objc::Value(delegate));
}
