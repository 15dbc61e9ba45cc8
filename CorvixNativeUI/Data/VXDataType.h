#pragma once

#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

// Names the data type of a data container. Equal when the raw values are equal.
class VXDataType final : public VXStringWrapper {
 public:
  using VXStringWrapper::VXStringWrapper;
  static objc::Ref<VXDataType> make(std::string rawValue) { return std::make_shared<VXDataType>(std::move(rawValue)); }

  OBJC_OBJECT

  // The one instance with the empty raw value.
  static const objc::Ref<VXDataType>& none();
};
