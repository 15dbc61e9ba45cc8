#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXNilLogger",
    .alloc = objc::allocate<VXNilLogger>,
    .protocols = {"VXLogger"},
    .instanceMethods = {VXLogger::logMethod()},
    .classMethods = {{"shared", &VXNilLogger::shared}},
}};

}  // namespace

const objc::Class& VXNilLogger::objcClass() const { return registration.cls(); }

const objc::Ref<VXNilLogger>& VXNilLogger::shared() {
  static const objc::Ref<VXNilLogger> instance = make();
  return instance;
}
