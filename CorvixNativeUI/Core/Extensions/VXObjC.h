#pragma once

#include <functional>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// Runs platform operations that fail by raising an exception, and turns the exception into an error.
class VXObjC final : public objc::Object {
 public:
  OBJC_OBJECT

  // Runs the block on this thread. A platform exception becomes an error whose domain is the
  // exception's name, with code 0 and the exception's user information; other exceptions pass.
  static ns::Result<void> catchException(const std::function<void()>& block);
};
