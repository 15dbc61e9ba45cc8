#pragma once

#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

class VXCorvaneDocumentDataKind;

// Names the kind of a data container. Equal when the raw values are equal.
class VXDataKind final : public VXStringWrapper {
 public:
  using VXStringWrapper::VXStringWrapper;
  static objc::Ref<VXDataKind> make(std::string rawValue) { return std::make_shared<VXDataKind>(std::move(rawValue)); }

  OBJC_OBJECT

  // The one instance with the empty raw value.
  static const objc::Ref<VXDataKind>& none();

  // The document kinds, as VXDataKind::corvaneDocument::folder(). Only named here: the document
  // schema above this layer defines the group, and its users include the schema's header.
  using corvaneDocument = VXCorvaneDocumentDataKind;
};
