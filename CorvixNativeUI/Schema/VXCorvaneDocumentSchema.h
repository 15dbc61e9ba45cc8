#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CorvixNativeUI/Data/VXDataPropertyAccessorsBase.h"
#include "CorvixNativeUI/Data/VXDataType.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentValue.h"
#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Value.h"

class VXCorvaneDocumentUnsafeReflectionDataContext;

// The document schema as data, generated with the key and accessor classes from the same table:
// every object type with its bases and data type, and every key with its property, value kind and
// the accessor's getter and setter, callable with values as runtime values; and the reflection
// values, read under an unsafe-reflection context.
struct VXCorvaneDocumentSchema {
  // As the table writes them; keyOnly is a key constant without accessor.
  enum class ValueKind { string, boolean, int32, int64, double_, date, uuid, data, stringArray, keyOnly };

  template <class T>
  struct Members {
    typename VXCorvaneDocumentValue<T>::Getter get;
    typename VXCorvaneDocumentValue<T>::Setter set;
  };
  // The getter and setter of a row, of its kind.
  union AnyMembers {
    std::nullptr_t keyOnly;
    Members<std::string> string;
    Members<bool> boolean;
    Members<std::int32_t> int32;
    Members<std::int64_t> int64;
    Members<double> double_;
    Members<ns::Date> date;
    Members<ns::UUID> uuid;
    Members<ns::Data> data;
    Members<std::vector<std::string>> stringArray;
  };

  struct Row {
    std::string_view key;
    std::string_view property;
    ValueKind kind;
    // The property name departs from the naming rule on purpose.
    bool namingException;
    // The dotted name of the type that declares the row, and the accessor as that type's class, or nil.
    std::string_view typeName;
    const VXDataPropertyAccessors::Base* (*accessorOfType)(const VXDataPropertyAccessor& accessor);
    AnyMembers members;

    // The accessor's property and setter. The accessor must be of the row's type or one derived from
    // it, and the row must have an accessor; else the program stops. A value of another kind, or nil,
    // is not one of the row's: valueConversionError.
    ns::Result<objc::Value> get(const VXDataPropertyAccessor& accessor) const;
    ns::Result<void> set(const VXDataPropertyAccessor& accessor, const objc::Value& value) const;
  };

  using ReflectionContext = objc::Ref<VXCorvaneDocumentUnsafeReflectionDataContext>;

  // A value the container works out and hands out only under an unsafe-reflection context.
  struct ReflectionRow {
    std::string_view key;
    std::string_view property;
    ValueKind kind;
    std::string_view typeName;
    const VXDataPropertyAccessors::Base* (*accessorOfType)(const VXDataPropertyAccessor& accessor);
    // The getter, on an accessor of the row's type.
    ns::Result<objc::Value> (*getter)(const VXDataPropertyAccessors::Base& accessor, const ReflectionContext& context);

    // The accessor's getter; the accessor must be of the row's type or one derived from it, else the
    // program stops.
    ns::Result<objc::Value> get(const VXDataPropertyAccessor& accessor, const ReflectionContext& context) const;
  };

  struct Type {
    // Dotted, as nested: "Folder.Document".
    std::string_view name;
    // nil: a root key class, or the root accessor VXDataPropertyAccessors::Base.
    const Type* keyBase;
    const Type* accessorBase;
    // The document data type whose containers get this accessor; nil for none.
    const objc::Ref<VXDataType>& (*dataType)();
    // The keys the type declares itself, in declaration order.
    std::span<const Row> rows;
    // An accessor of the type over the container.
    objc::Ref<VXDataPropertyAccessors::Base> (*makeAccessor)(const objc::Ref<VXDataContainer>& container);
    // The reflection values the type's accessor declares itself.
    std::span<const ReflectionRow> reflectionRows;
  };

  // Every object type, each after its bases.
  static std::span<const Type> types();
  // The type of the dotted name, or nil.
  static const Type* type(std::string_view name);

  // A getter's answer as a runtime value.
  template <class T>
  static ns::Result<objc::Value> erased(ns::Result<T> value) {
    if (!value) return ns::failure(std::move(value.error()));
    return objc::to(std::move(*value));
  }

  template <class Accessor>
  static const VXDataPropertyAccessors::Base* accessorOfType(const VXDataPropertyAccessor& accessor) {
    return dynamic_cast<const Accessor*>(&accessor);
  }
};
