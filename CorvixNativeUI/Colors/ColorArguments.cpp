/*
 * Unpacks a string argument or raises an exception whose text names the selector and the argument,
 * so a caller that gets a result back can use it without further checks.
 */
#include "CorvixNativeUI/Colors/ColorArguments.h"

#include <fmt/format.h>

#include "Platform/ObjC/Exception.h"

namespace colorarguments {

void invalidArgument(const char* selector, const char* argument) {
  throw ns::Exception("NSInvalidArgumentException",
                      fmt::format("{}: the {} is missing or of another kind", selector, argument));
}

std::string requiredString(const objc::Value& value, const char* selector, const char* argument) {
  if (const auto* text = value.string()) return *text;
  invalidArgument(selector, argument);
}

}  // namespace colorarguments
