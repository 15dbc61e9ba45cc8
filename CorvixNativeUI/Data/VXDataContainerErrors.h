#pragma once

#include "Platform/ObjC/Error.h"

// The error objects shared by every native container; each is one object for the whole process.
struct VXDataContainerErrors {
  // "The value for the specified key was nil": a getter found no value under the key.
  static const ns::ErrorRef& valueNilError();
  // "Failed to convert the value to the specified type": the value is not of the kind asked for.
  static const ns::ErrorRef& valueConversionError();

  // What native callers fail with when a container answers nil or NO without an error object. A new
  // object each time, so that it is never mistaken for a container's own error.
  static ns::ErrorRef missingError();
  // The error given, or missingError() when there is none.
  static ns::ErrorRef orMissing(ns::ErrorRef error);
};
