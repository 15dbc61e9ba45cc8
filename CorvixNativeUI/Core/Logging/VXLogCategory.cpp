/*
 * Registers the category class with the runtime and defines one accessor per entry of the shared
 * list.
 */
#include "CorvixNativeUI/Core/Logging/VXLogCategory.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXLogCategory, .superclass = "VXStringWrapper");

// The function's static is made on the first call, even if threads race for it.
#define VX_DEFINE_CATEGORY(name, text)                                 \
  const objc::Ref<VXLogCategory>& VXLogCategory::name() {              \
    static const objc::Ref<VXLogCategory> shared = make(text);         \
    return shared;                                                     \
  }
VX_LOG_CATEGORIES(VX_DEFINE_CATEGORY)
#undef VX_DEFINE_CATEGORY
