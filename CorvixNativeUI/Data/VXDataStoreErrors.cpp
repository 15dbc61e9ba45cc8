/*
 * Builds the error once, on first use, and returns the same object afterwards, so it can be
 * compared by identity.
 */
#include "CorvixNativeUI/Data/VXDataStoreErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

const ns::ErrorRef& VXDataStoreErrors::dataContainerNotFoundError() {
  static const ns::ErrorRef shared = vx_errorWithDescription("dataContainer was not found");
  return shared;
}
