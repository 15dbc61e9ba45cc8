/*
 * Registers the null object's class and provides its shared instance, made on first use, and the
 * test for null objects.
 */
#include "Platform/Foundation/Null.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(Null, "NSNull",
         .alloc = objc::allocate<Null>,
         .classMethods = {{"null", [] { return Null::null(); }}});

const objc::Ref<Null>& Null::null() {
  static const objc::Ref<Null> shared = make();
  return shared;
}

bool Null::isNull(const objc::Value& value) {
  const objc::Id* object = value.object();
  // Goes by type and not by identity, so a separately allocated instance counts too.
  return object && dynamic_cast<const Null*>(object->get()) != nullptr;
}

}  // namespace ns
