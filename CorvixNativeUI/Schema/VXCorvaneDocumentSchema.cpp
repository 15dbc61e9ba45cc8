/*
 * Turns rows of the schema table into live calls on accessors, with values passed in and out as
 * runtime values. A caller finds a type by its dotted name, takes one of its rows and calls get or
 * set with an accessor. The row first makes sure that the accessor has its type, then its kind
 * picks the typed function to run. Misuse of a row stops the program, while a failed read or write
 * comes back in the result.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentSchema.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/Base/Fatal.h"

namespace {

// A template because the two row structs share field names but no base. The result is the given
// accessor itself seen as the row's type, so it lives no longer than that accessor.
template <class Row>
const VXDataPropertyAccessors::Base& checked(const Row& row, const VXDataPropertyAccessor& accessor) {
  // Tested before the cast, so the message names the key and the empty members of such a row are
  // never called.
  if (row.kind == VXCorvaneDocumentSchema::ValueKind::keyOnly)
    ns::fatal(fmt::format("the key {} of {} has no accessor", row.key, row.typeName));
  const VXDataPropertyAccessors::Base* typed = row.accessorOfType(accessor);
  if (!typed) ns::fatal(fmt::format("the accessor is not a {} accessor", row.typeName));
  return *typed;
}

}  // namespace

// Compares whole names in table order: "Folder.Document" finds its type, "Document" alone does
// not. The pointer leads to the table's own entry, not to a copy.
const VXCorvaneDocumentSchema::Type* VXCorvaneDocumentSchema::type(std::string_view name) {
  const auto all = types();
  const auto it = std::ranges::find(all, name, &Type::name);
  return it == all.end() ? nullptr : &*it;
}

ns::Result<objc::Value> VXCorvaneDocumentSchema::Row::get(const VXDataPropertyAccessor& accessor) const {
  const auto& typed = checked(*this, accessor);
  // The kind is the tag of the members union: value type and union member must agree in each case,
  // since only the member the table filled in may be read.
  switch (kind) {
    case ValueKind::string: return VXCorvaneDocumentValue<std::string>::erasedGet(typed, members.string.get);
    case ValueKind::boolean: return VXCorvaneDocumentValue<bool>::erasedGet(typed, members.boolean.get);
    case ValueKind::int32: return VXCorvaneDocumentValue<std::int32_t>::erasedGet(typed, members.int32.get);
    case ValueKind::int64: return VXCorvaneDocumentValue<std::int64_t>::erasedGet(typed, members.int64.get);
    case ValueKind::double_: return VXCorvaneDocumentValue<double>::erasedGet(typed, members.double_.get);
    case ValueKind::date: return VXCorvaneDocumentValue<ns::Date>::erasedGet(typed, members.date.get);
    case ValueKind::uuid: return VXCorvaneDocumentValue<ns::UUID>::erasedGet(typed, members.uuid.get);
    case ValueKind::data: return VXCorvaneDocumentValue<ns::Data>::erasedGet(typed, members.data.get);
    case ValueKind::stringArray:
      return VXCorvaneDocumentValue<std::vector<std::string>>::erasedGet(typed, members.stringArray.get);
    case ValueKind::keyOnly: break;
  }
  ns::fatal("unknown value kind");
}

ns::Result<void> VXCorvaneDocumentSchema::Row::set(const VXDataPropertyAccessor& accessor,
                                                   const objc::Value& value) const {
  const auto& typed = checked(*this, accessor);
  switch (kind) {
    case ValueKind::string: return VXCorvaneDocumentValue<std::string>::erasedSet(typed, members.string.set, value);
    case ValueKind::boolean: return VXCorvaneDocumentValue<bool>::erasedSet(typed, members.boolean.set, value);
    case ValueKind::int32: return VXCorvaneDocumentValue<std::int32_t>::erasedSet(typed, members.int32.set, value);
    case ValueKind::int64: return VXCorvaneDocumentValue<std::int64_t>::erasedSet(typed, members.int64.set, value);
    case ValueKind::double_: return VXCorvaneDocumentValue<double>::erasedSet(typed, members.double_.set, value);
    case ValueKind::date: return VXCorvaneDocumentValue<ns::Date>::erasedSet(typed, members.date.set, value);
    case ValueKind::uuid: return VXCorvaneDocumentValue<ns::UUID>::erasedSet(typed, members.uuid.set, value);
    case ValueKind::data: return VXCorvaneDocumentValue<ns::Data>::erasedSet(typed, members.data.set, value);
    case ValueKind::stringArray:
      return VXCorvaneDocumentValue<std::vector<std::string>>::erasedSet(typed, members.stringArray.set, value);
    case ValueKind::keyOnly: break;
  }
  // Not reached for keyOnly, which checked has already stopped; only a kind outside the enum ends
  // here.
  ns::fatal("unknown value kind");
}

ns::Result<objc::Value> VXCorvaneDocumentSchema::ReflectionRow::get(const VXDataPropertyAccessor& accessor,
                                                                   const ReflectionContext& context) const {
  // No switch on the kind is needed, as the getter already answers with a runtime value.
  return getter(checked(*this, accessor), context);
}
