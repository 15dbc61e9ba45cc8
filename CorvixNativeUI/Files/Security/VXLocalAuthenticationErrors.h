#pragma once

#include "Platform/ObjC/Error.h"

// The framework's two errors of local authentication, each made once.
class VXLocalAuthenticationErrors final : public objc::Object {
 public:
  OBJC_OBJECT
  static const ns::ErrorRef& authenticationIsNotAvailableUnknownError();
  static const ns::ErrorRef& authenticationFailedUnknownError();
};
