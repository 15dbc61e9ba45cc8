#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

// generate: a new password on every call.
#define VX_PASSWORD_GENERATOR_PROTOCOL(X, C) X(C, std::string, generate, "generate", )

// What any password generator answers; a generator is made for one settings object
// (initWithSettings:), so the managed program's own generator can stand in for the built-in one.
class VXPasswordGenerator {
 public:
  virtual ~VXPasswordGenerator() = default;
  OBJC_PROTOCOL_MEMBERS(VX_PASSWORD_GENERATOR_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXPasswordGenerator, VX_PASSWORD_GENERATOR_PROTOCOL)
