#pragma once

#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

class VXCorvaneDocumentDataType;

// Names the data type of a data container. Equal when the raw values are equal.
class VXDataType final : public VXStringWrapper {
 public:
  using VXStringWrapper::VXStringWrapper;
  static objc::Ref<VXDataType> make(std::string rawValue) { return std::make_shared<VXDataType>(std::move(rawValue)); }

  OBJC_OBJECT

  // The one instance with the empty raw value.
  static const objc::Ref<VXDataType>& none();

  // The document data types, as VXDataType::corvaneDocument::folder(). Only named here: the document
  // schema above this layer defines the group, and its users include the schema's header.
  using corvaneDocument = VXCorvaneDocumentDataType;
};
