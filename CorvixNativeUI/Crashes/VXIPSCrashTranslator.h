#pragma once

#include <string>
#include <string_view>

#include "Platform/ObjC/Object.h"

// Turns a JSON crash report (a header line, then the payload object) into the classic text layout:
// header block, one section per thread with its frames, and the binary images. Any text translates;
// what is missing or of another type reads as empty text, 0 or absent.
class VXIPSCrashTranslator final : public objc::Object {
 public:
  OBJC_OBJECT

  static std::string convert(std::string_view jsonString);
};
