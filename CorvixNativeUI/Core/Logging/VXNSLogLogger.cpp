#include "CorvixNativeUI/Core/Logging/VXNSLogLogger.h"

#include "Platform/Foundation/SystemLog.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXNSLogLogger",
    .alloc = objc::allocate<VXNSLogLogger>,
    .protocols = {"VXLogger"},
    .instanceMethods = VXConsoleLineLogger::instanceMethods(),
}};

}  // namespace

const objc::Class& VXNSLogLogger::objcClass() const { return registration.cls(); }

void VXNSLogLogger::write(const std::string& line) { ns::systemLog(line); }
