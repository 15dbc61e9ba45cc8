/*
 * Registers the logger under VXLogger with the inherited console-line methods, and hands each line
 * to ns::systemLog.
 */
#include "CorvixNativeUI/Core/Logging/VXNSLogLogger.h"

#include "Platform/Foundation/SystemLog.h"

VX_CLASS(VXNSLogLogger,
         .protocols = {"VXLogger"},
         .instanceMethods = VXConsoleLineLogger::instanceMethods());

void VXNSLogLogger::write(const std::string& line) { ns::systemLog(line); }
