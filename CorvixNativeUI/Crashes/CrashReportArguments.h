#pragma once

#include <string>

#include "Platform/ObjC/Value.h"

namespace crashreport {

// A string argument of the managed program's initialisers; nil or another kind raises
// NSInvalidArgumentException naming the selector.
std::string requiredString(const objc::Value& value, const char* selector);

// An object argument of the type; nil or another kind raises the same way.
template <class T>
objc::Ref<T> requiredObject(const objc::Value& value, const char* selector);

[[noreturn]] void invalidArgument(const char* selector, const char* what);

template <class T>
objc::Ref<T> requiredObject(const objc::Value& value, const char* selector) {
  const auto* object = value.object();
  auto typed = object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
  if (!typed) invalidArgument(selector, "a required object is missing or of another kind");
  return typed;
}

}  // namespace crashreport
