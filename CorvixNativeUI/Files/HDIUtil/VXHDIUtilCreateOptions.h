#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilOptions.h"

// How an image is made from a folder.
class VXHDIUtilCreateOptions final : public VXHDIUtilOptions {
 public:
  VXHDIUtilCreateOptions() = default;
  static objc::Ref<VXHDIUtilCreateOptions> make() { return std::make_shared<VXHDIUtilCreateOptions>(); }
  // Made once on first use and shared: a change to it is seen by every later user.
  static const objc::Ref<VXHDIUtilCreateOptions>& defaultOptions();
  OBJC_OBJECT

  // Passed to the tool as it is.
  const std::string& dmgFormat() const { return dmgFormat_; }
  void setDmgFormat(std::string format) { dmgFormat_ = std::move(format); }
  // Nil or empty: the source folder's name without its extension.
  const std::optional<std::string>& volumeName() const { return volumeName_; }
  void setVolumeName(std::optional<std::string> name) { volumeName_ = std::move(name); }

 private:
  std::string dmgFormat_ = "ULFO";
  std::optional<std::string> volumeName_;
};
