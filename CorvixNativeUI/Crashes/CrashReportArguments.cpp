/*
 * Copies a required string out of a runtime value, or throws an invalid-argument exception whose
 * message starts with the selector.
 */
#include "CorvixNativeUI/Crashes/CrashReportArguments.h"

#include "Platform/ObjC/Exception.h"

namespace crashreport {

void invalidArgument(const char* selector, const char* what) {
  throw ns::Exception("NSInvalidArgumentException", std::string(selector) + ": " + what);
}

std::string requiredString(const objc::Value& value, const char* selector) {
  if (const auto* text = value.string()) return *text;
  invalidArgument(selector, "a required string is missing or of another kind");
}

}  // namespace crashreport
