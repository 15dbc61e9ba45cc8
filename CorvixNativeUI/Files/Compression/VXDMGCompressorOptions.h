#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// How the disk-image compressor runs the disk-image tool.
class VXDMGCompressorOptions final : public objc::Object {
 public:
  VXDMGCompressorOptions() = default;
  static objc::Ref<VXDMGCompressorOptions> make() { return std::make_shared<VXDMGCompressorOptions>(); }
  // Made once on first use and shared: a change to it is seen by every later user.
  static const objc::Ref<VXDMGCompressorOptions>& defaultOptions();
  OBJC_OBJECT

  // Seconds, for the attach and create runs; 0 or less means none.
  double timeout() const { return timeout_; }
  void setTimeout(double seconds) { timeout_ = seconds; }
  const std::string& dmgFormat() const { return dmgFormat_; }
  void setDmgFormat(std::string format) { dmgFormat_ = std::move(format); }
  // Nil or empty: the source folder's name without its extension.
  const std::optional<std::string>& volumeName() const { return volumeName_; }
  void setVolumeName(std::optional<std::string> name) { volumeName_ = std::move(name); }

 private:
  double timeout_ = 0;
  std::string dmgFormat_ = "ULFO";
  std::optional<std::string> volumeName_;
};
