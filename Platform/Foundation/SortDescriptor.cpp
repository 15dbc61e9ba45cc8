/*
 * Registers NSSortDescriptor with the runtime and defines when two descriptors are equal.
 */
#include "Platform/Foundation/SortDescriptor.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(SortDescriptor, "NSSortDescriptor",
           .alloc = objc::allocate<SortDescriptor>,
           .instanceMethods = {
               {"initWithKey:ascending:", &SortDescriptor::initWithKey},
               {"key", &SortDescriptor::key},
               {"ascending", &SortDescriptor::ascending},
               {"reversedSortDescriptor", &SortDescriptor::reversedSortDescriptor},
               {"isEqual:", &SortDescriptor::isEqual},
           },
           .classMethods = {
               {"sortDescriptorWithKey:ascending:",
                [](const std::optional<std::string>& key, bool ascending) { return SortDescriptor::make(key, ascending); }},
           });

// Nil, values that are no objects and objects of other types all end as a null descriptor and
// compare unequal. The direction counts as well as the key, so a descriptor differs from one with
// the same key and the opposite order.
bool SortDescriptor::isEqual(const objc::Value& other) const {
  const auto* object = other.object();
  const auto descriptor = object ? std::dynamic_pointer_cast<SortDescriptor>(*object) : nullptr;
  return descriptor && descriptor->key_ == key_ && descriptor->ascending_ == ascending_;
}

}  // namespace ns
