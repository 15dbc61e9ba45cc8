#pragma once

#include <cstdint>

#include "Platform/AppKit/Toolbar.h"

// A toolbar that refuses the size modes whose bits are all in disabledSizeModes.
class VXToolbar final : public ns::Toolbar {
 public:
  static objc::Ref<VXToolbar> make(std::string identifier);
  OBJC_OBJECT
  void initWithIdentifier(std::string identifier);

  std::uint64_t disabledSizeModes() const { NS_MAIN_THREAD_ONLY(); return disabledSizeModes_; }
  void setDisabledSizeModes(std::uint64_t modes) { NS_MAIN_THREAD_ONLY(); disabledSizeModes_ = modes; }

  // Allowed when the mode has a bit that disabledSizeModes lacks; so the default mode (0) never is.
  bool allowsSizeMode(std::int64_t mode) const override;

 private:
  std::uint64_t disabledSizeModes_ = 0;
};
