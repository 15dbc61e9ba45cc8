#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Intercom/Managed/VXDotNETValueConversion.h"
#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETPropertyProtocol.h"

// A field that reads one managed property of the bound object, live on every access; nothing when
// the property is missing, fails to read, is null or holds a value of another type.
template <class ValueType>
class VXOptionalWrappedDotNETProperty final : public VXWrappedDotNETPropertyProtocol {
 public:
  explicit VXOptionalWrappedDotNETProperty(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const objc::Ref<VXDotNETObjectProtocol>& instance() const override { return instance_; }
  void setInstance(objc::Ref<VXDotNETObjectProtocol> instance) override { instance_ = std::move(instance); }

  std::optional<ValueType> wrappedValue() const {
    return VXDotNETValueAs<ValueType>(readManagedValue(instance_, name_));
  }

 private:
  std::string name_;
  objc::Ref<VXDotNETObjectProtocol> instance_;
};
