/*
 * Registers the discarding logger with the runtime and lends out one shared instance, built on
 * first use even when threads race for it.
 */
#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"

VX_CLASS(VXNilLogger,
         .protocols = {"VXLogger"},
         .instanceMethods = {VXLogger::logMethod()},
         .classMethods = {{"shared", &VXNilLogger::shared}});

const objc::Ref<VXNilLogger>& VXNilLogger::shared() {
  static const objc::Ref<VXNilLogger> instance = make();
  return instance;
}
