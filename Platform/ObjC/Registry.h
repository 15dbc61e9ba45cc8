#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Class.h"

namespace objc {

// The process-wide tables of classes and protocols. Only registrations write to them.
class Registry {
 public:
  static Class& defineClass(const std::string& name, const std::string& superclass, Allocator allocator,
                            std::vector<std::string> protocols);
  static Class& extendClass(const std::string& name);
  static void addMethod(Class& cls, Method method, bool classLevel);
  static void defineProtocol(Protocol protocol);
};

}  // namespace objc
