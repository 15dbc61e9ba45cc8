#include "CorvixNativeUI/Core/Logging/VXPrintLogger.h"

#include <cstdio>

VX_CLASS(VXPrintLogger,
         .protocols = {"VXLogger"},
         .instanceMethods = VXConsoleLineLogger::instanceMethods());

void VXPrintLogger::write(const std::string& line) {
  // One write of line and line feed, so lines of concurrent callers do not interleave.
  const std::string output = line + "\n";
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fflush(stdout);
}
