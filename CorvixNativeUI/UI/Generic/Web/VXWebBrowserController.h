#pragma once

#include "Platform/ObjC/Object.h"

// The controller of the browser screens, known to the managed program by name; it has no behaviour.
class VXWebBrowserController final : public objc::Object {
 public:
  VXWebBrowserController() = default;
  OBJC_OBJECT
};
