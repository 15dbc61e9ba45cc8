#include "CorvixNativeUI/Schema/VXCorvaneDocumentUnsafeReflectionDataContext.h"

#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"
#include "Platform/ObjC/Registration.h"

// Foreign containers read it by selector; only native code makes one.
VX_CLASS(VXCorvaneDocumentUnsafeReflectionDataContext,
         .protocols = {"VXDataContext"},
         .instanceMethods = VXDataContext::methods());

objc::Ref<VXDataContextType> VXCorvaneDocumentUnsafeReflectionDataContext::type() {
  return VXCorvaneDocumentDataContextType::unsafeReflection();
}
