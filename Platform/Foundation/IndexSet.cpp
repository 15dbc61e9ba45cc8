/*
 * Registers the index set with the runtime, including its factory methods, and defines equality by
 * contents.
 */
#include "Platform/Foundation/IndexSet.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(IndexSet, "NSIndexSet",
           .alloc = objc::allocate<IndexSet>,
           .instanceMethods =
               {
                   {"count", &IndexSet::count},
                   {"firstIndex", &IndexSet::firstIndex},
                   {"containsIndex:", &IndexSet::containsIndex},
               },
           .classMethods = {
               {"indexSet", []() { return IndexSet::make(); }},
               {"indexSetWithIndex:", [](std::int64_t index) { return IndexSet::make(index); }},
           });

// A value without an object, or with one of another class, is unequal rather than an error. Two
// separate sets with the same indexes are equal.
bool IndexSet::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* that = object ? dynamic_cast<const IndexSet*>(object->get()) : nullptr;
  return that && that->indexes_ == indexes_;
}

}  // namespace ns
