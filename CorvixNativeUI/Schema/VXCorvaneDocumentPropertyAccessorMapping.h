#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Data/VXDataType.h"

// The choice of a document accessor class by a container's data type.
namespace VXDataPropertyAccessors::CorvaneDocument {

class Base;

// Makes an accessor of one class over a container.
using PropertyAccessorFactory = objc::Ref<Base> (*)(const objc::Ref<VXDataContainer>& dataContainer);

// Data types as keys: hashed and compared by raw value, so a type made apart finds its entry.
struct DataTypeByRawValue {
  std::size_t operator()(const objc::Ref<VXDataType>& type) const;
  bool operator()(const objc::Ref<VXDataType>& a, const objc::Ref<VXDataType>& b) const;
};

using DataTypeToPropertyAccessorTypeMapping =
    std::unordered_map<objc::Ref<VXDataType>, PropertyAccessorFactory, DataTypeByRawValue, DataTypeByRawValue>;

// Every document data type that has an accessor class of its own, with that class's factory; built
// once, on first use, and read only afterwards.
const DataTypeToPropertyAccessorTypeMapping& dataTypeToPropertyAccessorTypeMapping();

// A new accessor over the container, of the class its data type (read at each call) maps to; a
// plain Base accessor for "base", none, an unknown type, or a container that is nil or says none.
objc::Ref<Base> propertyAccessor(const objc::Ref<VXDataContainer>& container);

// The mapping's entries as the type table gives them.
struct PropertyAccessorTypeEntry {
  const objc::Ref<VXDataType>& (*dataType)();
  PropertyAccessorFactory make;
};
std::span<const PropertyAccessorTypeEntry> propertyAccessorTypeEntries();

}  // namespace VXDataPropertyAccessors::CorvaneDocument
