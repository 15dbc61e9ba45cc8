/*
 * Registers the class with its two class methods and defines the shared context types behind them.
 * Each is made on the first call and kept for the life of the program, so callers may hold on to
 * the returned reference.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXCorvaneDocumentDataContextType,
         .classMethods = {{"temporary", &VXCorvaneDocumentDataContextType::temporary},
                          {"unsafeReflection", &VXCorvaneDocumentDataContextType::unsafeReflection}});

const objc::Ref<VXDataContextType>& VXCorvaneDocumentDataContextType::temporary() {
  static const objc::Ref<VXDataContextType> shared = VXDataContextType::make("temporary");
  return shared;
}

const objc::Ref<VXDataContextType>& VXCorvaneDocumentDataContextType::unsafeReflection() {
  static const objc::Ref<VXDataContextType> shared = VXDataContextType::make("unsafeReflection");
  return shared;
}
