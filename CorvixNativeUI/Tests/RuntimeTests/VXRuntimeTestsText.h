#pragma once

#include <string>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/Base/Date.h"

// The text forms of values in the runtime self-tests' log lines.
struct VXRuntimeTestsText {
  // Seconds as a decimal number in the shortest form that reads back exactly: 0.25.
  static std::string seconds(double value);
  // In UTC: "2024-05-06 07:08:09 +0000".
  static std::string date(const ns::Date& value);
  static std::string boolean(bool value) { return value ? "true" : "false"; }
  // ["a", "b"]: each element in double quotes, with \", \\, \n, \r, \t and \u{XX} for the other
  // control characters; [] when empty.
  static std::string stringArray(const std::vector<std::string>& value);
  // The byte count only: "12 bytes".
  static std::string byteCount(const ns::Data& value);
};
