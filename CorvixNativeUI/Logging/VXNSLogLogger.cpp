/*
 * Makes the logger known to the runtime as an adopter of VXLogger and sends its messages to the
 * system log. A call to log formats message, level, category and details into one text and passes
 * it on at once.
 */
#include "CorvixNativeUI/Logging/VXNSLogLogger.h"

#include "Platform/Foundation/SystemLog.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXNSLogLogger",
    .alloc = objc::allocate<VXNSLogLogger>,
    .protocols = {"VXLogger"},
    .instanceMethods =
        {
            {"useLogLevelSymbols", &VXNSLogLogger::useLogLevelSymbols},
            {"setUseLogLevelSymbols:", &VXNSLogLogger::setUseLogLevelSymbols},
            VXLogger::logMethod(),
        },
}};

}  // namespace

const objc::Class& VXNSLogLogger::objcClass() const { return registration.cls(); }

void VXNSLogLogger::log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
                        const std::string& details) {
  // The symbol setting is read for each message, so a change takes effect from the next one.
  ns::systemLog(textFormattedForConsoleOutput(message, level, category, details, useLogLevelSymbols()));
}
