/*
 * Builds two of the errors once and hands out that same object on every later call, so callers can
 * compare them by identity; the fallback error is built anew each time.
 */
#include "CorvixNativeUI/Data/VXDataContainerErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

const ns::ErrorRef& VXDataContainerErrors::valueNilError() {
  static const ns::ErrorRef shared = vx_errorWithDescription("The value for the specified key was nil");
  return shared;
}

const ns::ErrorRef& VXDataContainerErrors::valueConversionError() {
  static const ns::ErrorRef shared = vx_errorWithDescription("Failed to convert the value to the specified type");
  return shared;
}

ns::ErrorRef VXDataContainerErrors::missingError() {
  return vx_errorWithDescription("The data container failed without giving a reason");
}

// A given error passes through as the same object.
ns::ErrorRef VXDataContainerErrors::orMissing(ns::ErrorRef error) { return error ? std::move(error) : missingError(); }
