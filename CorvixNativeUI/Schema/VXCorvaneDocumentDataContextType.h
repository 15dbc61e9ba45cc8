#pragma once

#include "CorvixNativeUI/Data/VXDataContextType.h"

// Holds the kinds of access that document containers grant under a context: temporary access, and
// unsafe reflection of values the container works out. An instance carries nothing.
class VXCorvaneDocumentDataContextType final : public objc::Object {
 public:
  OBJC_OBJECT

  static const objc::Ref<VXDataContextType>& temporary();
  static const objc::Ref<VXDataContextType>& unsafeReflection();
};
