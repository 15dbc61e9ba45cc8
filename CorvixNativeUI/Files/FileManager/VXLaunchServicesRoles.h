#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// A role mask of the applications that open a file: none 1, viewer 2, editor 4, shell 8, all the
// 32 bits. Masks are 32-bit; a larger value is outside the model.
class VXLaunchServicesRoles final : public objc::Object {
 public:
  VXLaunchServicesRoles() = default;
  explicit VXLaunchServicesRoles(std::uint64_t rawValue) : rawValue_(rawValue) {}
  static objc::Ref<VXLaunchServicesRoles> make(std::uint64_t rawValue) {
    return std::make_shared<VXLaunchServicesRoles>(rawValue);
  }

  static constexpr std::uint64_t maximumRawValue = 0xFFFFFFFF;
  static const objc::Ref<VXLaunchServicesRoles>& none();
  static const objc::Ref<VXLaunchServicesRoles>& viewer();
  static const objc::Ref<VXLaunchServicesRoles>& editor();
  static const objc::Ref<VXLaunchServicesRoles>& shell();
  static const objc::Ref<VXLaunchServicesRoles>& all();
  // A new object each time.
  static objc::Ref<VXLaunchServicesRoles> viewerAndEditor();

  OBJC_OBJECT

  void initWithRawValue(std::uint64_t rawValue) { rawValue_ = rawValue; }
  std::uint64_t rawValue() const { return rawValue_; }
  VXLaunchServicesRoles united(const VXLaunchServicesRoles& other) const {
    return VXLaunchServicesRoles(rawValue_ | other.rawValue_);
  }
  bool contains(const VXLaunchServicesRoles& other) const { return (rawValue_ & other.rawValue_) == other.rawValue_; }

 private:
  std::uint64_t rawValue_ = 0;
};
