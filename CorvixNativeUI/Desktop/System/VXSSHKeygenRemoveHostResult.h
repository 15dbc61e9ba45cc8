#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// What a known-hosts removal came to: whether the tool reported one, and what it said. Immutable.
class VXSSHKeygenRemoveHostResult final : public objc::Object {
 public:
  VXSSHKeygenRemoveHostResult() = default;
  VXSSHKeygenRemoveHostResult(bool success, std::string details) : success_(success), details_(std::move(details)) {}
  static objc::Ref<VXSSHKeygenRemoveHostResult> make(bool success, std::string details) {
    return std::make_shared<VXSSHKeygenRemoveHostResult>(success, std::move(details));
  }
  OBJC_OBJECT

  bool success() const { return success_; }
  // The tool's trimmed output, or empty; never nil.
  const std::string& details() const { return details_; }

 private:
  bool success_ = false;
  std::string details_;
};
