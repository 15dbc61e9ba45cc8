#include "CorvixNativeUI/Core/Logging/VXPrintLogger.h"

#include <cstdio>

namespace {

const objc::ClassRegistration registration{{
    .name = "VXPrintLogger",
    .alloc = objc::allocate<VXPrintLogger>,
    .protocols = {"VXLogger"},
    .instanceMethods = VXConsoleLineLogger::instanceMethods(),
}};

}  // namespace

const objc::Class& VXPrintLogger::objcClass() const { return registration.cls(); }

void VXPrintLogger::write(const std::string& line) {
  // One write of line and line feed, so lines of concurrent callers do not interleave.
  const std::string output = line + "\n";
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fflush(stdout);
}
