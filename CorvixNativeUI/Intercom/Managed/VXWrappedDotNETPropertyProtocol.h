#pragma once

#include <string>

#include "Platform/ObjC/Value.h"

class VXDotNETObjectProtocol;

// Adopted by both property wrappers: the managed object they read from, set when binding.
class VXWrappedDotNETPropertyProtocol {
 public:
  virtual ~VXWrappedDotNETPropertyProtocol() = default;
  virtual const objc::Ref<VXDotNETObjectProtocol>& instance() const = 0;
  virtual void setInstance(objc::Ref<VXDotNETObjectProtocol> instance) = 0;

 protected:
  // The current value of the managed property `name` of `instance`, nil for no value: no instance,
  // type or property of that name, a failed read (dropped silently), a managed or platform null.
  static objc::Value readManagedValue(const objc::Ref<VXDotNETObjectProtocol>& instance, const std::string& name);
  [[noreturn]] static void missingRequiredValue(const std::string& name);
};
