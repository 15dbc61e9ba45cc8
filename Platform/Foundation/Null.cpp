#include "Platform/Foundation/Null.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "NSNull",
    .alloc = objc::allocate<Null>,
    .classMethods = {{"null", [] { return Null::null(); }}},
}};

}  // namespace

const objc::Ref<Null>& Null::null() {
  static const objc::Ref<Null> shared = make();
  return shared;
}

bool Null::isNull(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object && dynamic_cast<const Null*>(object->get()) != nullptr;
}

const objc::Class& Null::objcClass() const { return registration.cls(); }

}  // namespace ns
