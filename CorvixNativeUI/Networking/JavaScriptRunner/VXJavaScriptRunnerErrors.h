#pragma once

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// The errors the script runners share. Each is made on first read and is the same object on
// every later read; its domain is the identifier of the bundle holding this code (the framework,
// or the service that compiles it in), "N/A" when that bundle has none; code 0.
class VXJavaScriptRunnerErrors final : public objc::Object {
 public:
  OBJC_OBJECT

  static const ns::ErrorRef& notSupportedOnThisMacOSVersionError();
  static const ns::ErrorRef& timeoutError();
  static const ns::ErrorRef& synchronousRunCalledOnMainThreadError();
  // The domain those errors carry.
  static const std::string& errorDomain();
};
