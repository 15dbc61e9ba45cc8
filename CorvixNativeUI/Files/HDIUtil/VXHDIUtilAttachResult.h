#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// Where an attached image's volume was mounted. Made by the attach operation only.
class VXHDIUtilAttachResult final : public objc::Object {
 public:
  VXHDIUtilAttachResult() = default;
  explicit VXHDIUtilAttachResult(std::string mountPoint) : mountPoint_(std::move(mountPoint)) {}
  static objc::Ref<VXHDIUtilAttachResult> make(std::string mountPoint) {
    return std::make_shared<VXHDIUtilAttachResult>(std::move(mountPoint));
  }
  OBJC_OBJECT

  const std::string& mountPoint() const { return mountPoint_; }

 private:
  std::string mountPoint_;
};
