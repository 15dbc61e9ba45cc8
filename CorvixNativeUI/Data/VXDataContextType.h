#pragma once

#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

class VXCorvaneDocumentDataContextType;

// Names the kind of access a data context asks for. Equal when the raw values are equal.
class VXDataContextType final : public VXStringWrapper {
 public:
  using VXStringWrapper::VXStringWrapper;
  static objc::Ref<VXDataContextType> make(std::string rawValue) { return std::make_shared<VXDataContextType>(std::move(rawValue)); }

  OBJC_OBJECT

  // The one instance with the empty raw value.
  static const objc::Ref<VXDataContextType>& none();

  // The context types of document containers, as VXDataContextType::corvaneDocument::temporary().
  // Only named here: the document schema above this layer defines the group.
  using corvaneDocument = VXCorvaneDocumentDataContextType;
};
