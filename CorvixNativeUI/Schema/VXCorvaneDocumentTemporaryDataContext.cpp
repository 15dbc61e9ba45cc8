/*
 * Registers the temporary context's runtime class and supplies the two members its header only
 * declares: the shared instance and the type that containers read.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentTemporaryDataContext.h"

#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"
#include "Platform/ObjC/Registration.h"

// Foreign containers read it by selector; only native code makes one.
VX_CLASS(VXCorvaneDocumentTemporaryDataContext,
         .protocols = {"VXDataContext"},
         .instanceMethods = VXDataContext::methods());

const objc::Ref<VXCorvaneDocumentTemporaryDataContext>& VXCorvaneDocumentTemporaryDataContext::shared() {
  // The language builds a function-local static once even under concurrent first calls.
  static const objc::Ref<VXCorvaneDocumentTemporaryDataContext> context = make("");
  return context;
}

objc::Ref<VXDataContextType> VXCorvaneDocumentTemporaryDataContext::type() {
  return VXCorvaneDocumentDataContextType::temporary();
}
