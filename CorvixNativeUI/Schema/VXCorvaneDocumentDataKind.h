#pragma once

#include "CorvixNativeUI/Data/VXDataKind.h"

// The kinds of document containers, in the order they are registered.
#define VX_CORVANE_DOCUMENT_DATA_KINDS(X) X(base) X(folder) X(credential) X(task) X(todo) X(gateway) X(connection)

// Holds the data kinds of document containers, one shared identifier per kind whose raw value is
// the kind's name. An instance carries nothing.
class VXCorvaneDocumentDataKind final : public objc::Object {
 public:
  OBJC_OBJECT

#define VX_CORVANE_DOCUMENT_DATA_KIND(name) static const objc::Ref<VXDataKind>& name();
  VX_CORVANE_DOCUMENT_DATA_KINDS(VX_CORVANE_DOCUMENT_DATA_KIND)
#undef VX_CORVANE_DOCUMENT_DATA_KIND
};
