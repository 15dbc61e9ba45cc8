#pragma once

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// The shared error objects of code signatures.
class VXCodeSignatureErrors final : public objc::Object {
 public:
  OBJC_OBJECT

  // "Failed to retrieve the code signature." in the framework's domain, code 0; made once.
  static const ns::ErrorRef& failedToRetrieveCodeSignatureError();
};
