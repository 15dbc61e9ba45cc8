/*
 * Chooses the accessor class for a container by looking up its data type in a map of factories,
 * built once from the type table. The container's own method first finds the reference that owns
 * it and then takes the same path.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentPropertyAccessorMapping.h"

#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "Platform/ObjC/ForeignObject.h"

namespace VXDataPropertyAccessors::CorvaneDocument {

// The identifiers' own hash and equality, which read the raw value as the platform compares strings.
std::size_t DataTypeByRawValue::operator()(const objc::Ref<VXDataType>& type) const {
  return objc::ObjectHash{}(type);
}

bool DataTypeByRawValue::operator()(const objc::Ref<VXDataType>& a, const objc::Ref<VXDataType>& b) const {
  return objc::ObjectEqual{}(a, b);
}

const DataTypeToPropertyAccessorTypeMapping& dataTypeToPropertyAccessorTypeMapping() {
  static const DataTypeToPropertyAccessorTypeMapping mapping = [] {
    DataTypeToPropertyAccessorTypeMapping built;
    // emplace leaves an existing entry alone, so if two rows had equal data types, the first would
    // win.
    for (const PropertyAccessorTypeEntry& entry : propertyAccessorTypeEntries()) built.emplace(entry.dataType(), entry.make);
    return built;
  }();
  return mapping;
}

objc::Ref<Base> propertyAccessor(const objc::Ref<VXDataContainer>& container) {
  const auto& mapping = dataTypeToPropertyAccessorTypeMapping();
  if (container) {
    if (const objc::Ref<VXDataType> type = container->dataType()) {
      if (const auto it = mapping.find(type); it != mapping.end()) return it->second(container);
    }
  }
  return Base::make(container);
}

}  // namespace VXDataPropertyAccessors::CorvaneDocument

objc::Ref<VXDataPropertyAccessors::CorvaneDocument::Base> VXDataContainer::corvaneDocumentPropertyAccessor() {
  // The accessor holds its container weakly, so it needs the reference that owns this one.
  objc::Ref<VXDataContainer> self;
  // A foreign container is reached through its adapter, which gets the owning reference from its
  // foreign object; a native one locks its own weak reference. If neither yields a container, self
  // stays null and the result is a Base accessor over nothing.
  if (auto* adapter = dynamic_cast<objc::ForeignAdapter*>(this))
    self = adapter->foreign().adapter<VXDataContainer>();
  else if (auto* object = dynamic_cast<objc::Object*>(this))
    self = std::dynamic_pointer_cast<VXDataContainer>(object->weak_from_this().lock());
  return VXDataPropertyAccessors::CorvaneDocument::propertyAccessor(self);
}
