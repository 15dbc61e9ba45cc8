#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Value.h"

// The arguments the managed program hands the colour classes. Nil, or a value of another kind,
// where an object is required raises NSInvalidArgumentException naming the selector and argument,
// before anything is made.
namespace colorarguments {

[[noreturn]] void invalidArgument(const char* selector, const char* argument);

std::string requiredString(const objc::Value& value, const char* selector, const char* argument);

template <class T>
objc::Ref<T> requiredObject(const objc::Value& value, const char* selector, const char* argument) {
  const auto* object = value.object();
  auto typed = object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
  if (!typed) invalidArgument(selector, argument);
  return typed;
}

// Nil is nothing; anything but an object of the type raises.
template <class T>
objc::Ref<T> optionalObject(const objc::Value& value, const char* selector, const char* argument) {
  if (value.isNil()) return nullptr;
  return requiredObject<T>(value, selector, argument);
}

// An array whose every element is an object of the type.
template <class T>
std::vector<objc::Ref<T>> requiredObjects(const objc::Value& value, const char* selector, const char* argument) {
  const auto* items = value.array();
  if (!items) invalidArgument(selector, argument);
  std::vector<objc::Ref<T>> typed;
  typed.reserve(items->size());
  for (const auto& item : *items) typed.push_back(requiredObject<T>(item, selector, argument));
  return typed;
}

}  // namespace colorarguments
