/*
 * Defines a getter for each data type and registers it as a class method, both from one macro
 * list. The raw value is the getter's name turned into text, so renaming an entry also changes its
 * raw value.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataType.h"

#include "Platform/ObjC/Registration.h"

#define VX_CORVANE_DOCUMENT_DATA_TYPE(name)                                 \
  const objc::Ref<VXDataType>& VXCorvaneDocumentDataType::name() {         \
    static const objc::Ref<VXDataType> shared = VXDataType::make(#name); \
    return shared;                                                         \
  }
VX_CORVANE_DOCUMENT_DATA_TYPES(VX_CORVANE_DOCUMENT_DATA_TYPE)
#undef VX_CORVANE_DOCUMENT_DATA_TYPE

#define VX_CORVANE_DOCUMENT_DATA_TYPE(name) {#name, &VXCorvaneDocumentDataType::name},
VX_CLASS(VXCorvaneDocumentDataType,
         .classMethods = {VX_CORVANE_DOCUMENT_DATA_TYPES(VX_CORVANE_DOCUMENT_DATA_TYPE)});
#undef VX_CORVANE_DOCUMENT_DATA_TYPE
