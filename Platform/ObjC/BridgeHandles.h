#pragma once

#include <functional>

#include "Platform/ObjC/Value.h"
#include "Platform/ObjC/vx_bridge.h"

// For native entry points exported beside vx_bridge.h that take its handles.
namespace objc {

// The value a handle holds, checked as every bridge function checks it; nil for NULL.
Value valueOfHandle(const vx_value* handle, const char* function);

// Runs the body at a bridge boundary: nullptr when it returned, else the VX_EXCEPTION value of what
// it raised (owned by the caller), as vx_send hands it back. Nothing is thrown into C.
vx_value* exceptionRaisedBy(const char* function, const std::function<void()>& body) noexcept;

}  // namespace objc
