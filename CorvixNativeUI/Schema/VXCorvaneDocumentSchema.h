#pragma once

#include <span>
#include <string_view>

#include "CorvixNativeUI/Data/VXDataPropertyAccessorsBase.h"
#include "CorvixNativeUI/Data/VXDataType.h"
#include "Platform/ObjC/Value.h"

// The document schema as data, generated with the key and accessor classes from the same table:
// every object type with its bases and data type, and every key with its property, value kind and
// a getter and setter that work on any accessor of the type, values as runtime values.
struct VXCorvaneDocumentSchema {
  // As the table writes them; keyOnly is a key constant without accessor.
  enum class ValueKind { string, boolean, int32, int64, double_, date, uuid, data, stringArray, keyOnly };

  struct Row {
    std::string_view key;
    std::string_view property;
    ValueKind kind;
    // The property name departs from the naming rule on purpose.
    bool namingException;
    // The accessor's property and setter. The accessor must be of the row's type or one derived from
    // it; nil for a key-only row.
    ns::Result<objc::Value> (*get)(const VXDataPropertyAccessor& accessor);
    ns::Result<void> (*set)(const VXDataPropertyAccessor& accessor, const objc::Value& value);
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
  };

  // Every object type, each after its bases.
  static std::span<const Type> types();
  // The type of the dotted name, or nil.
  static const Type* type(std::string_view name);

  // The accessor of a row's getter or setter as the class of the row's type.
  template <class Accessor>
  static const Accessor& accessorAs(const VXDataPropertyAccessor& accessor, std::string_view typeName) {
    const auto* typed = dynamic_cast<const Accessor*>(&accessor);
    if (!typed) accessorMismatch(typeName);
    return *typed;
  }

 private:
  [[noreturn]] static void accessorMismatch(std::string_view typeName);
};
