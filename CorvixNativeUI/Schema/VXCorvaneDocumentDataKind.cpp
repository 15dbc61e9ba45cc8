/*
 * Defines a getter for each kind and registers the class, expanding one macro list twice so that
 * getters and class methods cannot drift apart. Each getter makes its identifier on first call,
 * which C++ guarantees happens once even across threads.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataKind.h"

#include "Platform/ObjC/Registration.h"

#define VX_CORVANE_DOCUMENT_DATA_KIND(name)                                 \
  const objc::Ref<VXDataKind>& VXCorvaneDocumentDataKind::name() {         \
    static const objc::Ref<VXDataKind> shared = VXDataKind::make(#name); \
    return shared;                                                         \
  }
VX_CORVANE_DOCUMENT_DATA_KINDS(VX_CORVANE_DOCUMENT_DATA_KIND)
#undef VX_CORVANE_DOCUMENT_DATA_KIND

#define VX_CORVANE_DOCUMENT_DATA_KIND(name) {#name, &VXCorvaneDocumentDataKind::name},
VX_CLASS(VXCorvaneDocumentDataKind,
         .classMethods = {VX_CORVANE_DOCUMENT_DATA_KINDS(VX_CORVANE_DOCUMENT_DATA_KIND)});
#undef VX_CORVANE_DOCUMENT_DATA_KIND
