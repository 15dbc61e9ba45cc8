/*
 * Follows a managed read from the bound object through its type and property to a platform value,
 * keeping nothing between calls. Each step that yields nothing ends the read with an empty value,
 * so the wrappers have one case to handle.
 */
#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETPropertyProtocol.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETPropertyProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "Platform/Base/Fatal.h"

objc::Value VXWrappedDotNETPropertyProtocol::readManagedValue(const objc::Ref<VXDotNETObjectProtocol>& instance,
                                                              const std::string& name) {
  if (!instance) return {};
  const objc::Ref<VXDotNETTypeProtocol> type = instance->type();
  if (!type) return {};
  const objc::Ref<VXDotNETPropertyProtocol> property = type->property(name);
  if (!property) return {};
  const auto object = property->get(instance);
  // The read may give no result or a null object; both must stop before the dereference below.
  if (!object || !*object) return {};
  auto value = (*object)->objcValue();
  return value ? std::move(*value) : objc::Value();
}

void VXWrappedDotNETPropertyProtocol::missingRequiredValue(const std::string& name) {
  ns::fatal(fmt::format("VXWrappedDotNETProperty: the managed property \"{}\" has no value of the declared type", name));
}
