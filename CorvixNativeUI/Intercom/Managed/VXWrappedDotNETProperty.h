#pragma once

#include <string>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETValueConversion.h"
#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETPropertyProtocol.h"

// A field that reads one managed property of the bound object, live on every access. Declaring it
// non-optional promises that the managed program always delivers a value of the type: reading no
// value stops the program.
template <class ValueType>
class VXWrappedDotNETProperty final : public VXWrappedDotNETPropertyProtocol {
 public:
  explicit VXWrappedDotNETProperty(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const objc::Ref<VXDotNETObjectProtocol>& instance() const override { return instance_; }
  void setInstance(objc::Ref<VXDotNETObjectProtocol> instance) override { instance_ = std::move(instance); }

  ValueType wrappedValue() const {
    auto value = VXDotNETValueAs<ValueType>(readManagedValue(instance_, name_));
    if (!value) missingRequiredValue(name_);
    return std::move(*value);
  }

 private:
  std::string name_;
  objc::Ref<VXDotNETObjectProtocol> instance_;
};
