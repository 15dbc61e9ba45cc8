#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXLogCategory",
    .superclass = "VXStringWrapper",
    .alloc = objc::allocate<VXLogCategory>,
}};

}  // namespace

const objc::Class& VXLogCategory::objcClass() const { return registration.cls(); }

#define VX_DEFINE_CATEGORY(name, text)                                 \
  const objc::Ref<VXLogCategory>& VXLogCategory::name() {              \
    static const objc::Ref<VXLogCategory> shared = make(text);         \
    return shared;                                                     \
  }
VX_LOG_CATEGORIES(VX_DEFINE_CATEGORY)
#undef VX_DEFINE_CATEGORY
