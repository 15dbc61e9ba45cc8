/*
 * Creates the error on the first call and keeps it in a function-local static, so callers can
 * recognise it by identity.
 */
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

const ns::ErrorRef& VXDataPropertyAccessorErrors::dataContainerNilError() {
  static const ns::ErrorRef shared = vx_errorWithDescription("dataContainer is nil");
  return shared;
}
