#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

// A graphics processor Metal draws on (MTLDevice). Linux has no Metal, so the system lists none.
class MetalDevice final : public objc::Object {
 public:
  OBJC_OBJECT

  const std::string& name() const { return name_; }
  bool isHeadless() const { return headless_; }
  bool isLowPower() const { return lowPower_; }

  // Every device of the system, in the system's order: none here.
  static std::vector<objc::Ref<MetalDevice>> copyAllDevices();
  // The device the system prefers, or nothing: nothing here.
  static objc::Ref<MetalDevice> createSystemDefaultDevice();

 private:
  std::string name_;
  bool headless_ = false;
  bool lowPower_ = false;
};

}  // namespace ns
