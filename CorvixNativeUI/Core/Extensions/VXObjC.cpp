/*
 * Runs a block and hands a platform exception back as a failed result, both for C++ callers and
 * for senders of the registered selector.
 */
#include "CorvixNativeUI/Core/Extensions/VXObjC.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXObjC, .classMethods = {{"catch:error:", &VXObjC::catchException}});

ns::Result<void> VXObjC::catchException(const std::function<void()>& block) {
  try {
    // An empty function counts as success; calling it would throw std::bad_function_call.
    if (block) block();
    return {};
  } catch (const ns::Exception& exception) {
    objc::Dictionary userInfo = exception.userInfo().value_or(objc::Dictionary{});
    // Keep what happened: without it the error would say only which exception it was.
    if (!userInfo.contains(ns::LocalizedDescriptionKey) && !exception.reason().empty())
      userInfo.emplace(ns::LocalizedDescriptionKey, exception.reason());
    return ns::failure(ns::Error::make(exception.name(), 0, std::move(userInfo)));
  }
}
