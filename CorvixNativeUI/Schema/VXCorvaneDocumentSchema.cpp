#include "CorvixNativeUI/Schema/VXCorvaneDocumentSchema.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/Base/Fatal.h"

const VXCorvaneDocumentSchema::Type* VXCorvaneDocumentSchema::type(std::string_view name) {
  const auto all = types();
  const auto it = std::ranges::find(all, name, &Type::name);
  return it == all.end() ? nullptr : &*it;
}

void VXCorvaneDocumentSchema::accessorMismatch(std::string_view typeName) {
  ns::fatal(fmt::format("the accessor is not a {} accessor", typeName));
}
