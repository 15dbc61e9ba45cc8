#pragma once

#include "Platform/ObjC/Object.h"

// The ZIP compressor's switches. Kept with the compressor, but packing always recurses and always
// stores links as links.
class VXZIPCompressorOptions final : public objc::Object {
 public:
  VXZIPCompressorOptions() = default;
  static objc::Ref<VXZIPCompressorOptions> make() { return std::make_shared<VXZIPCompressorOptions>(); }
  // Made once on first use and shared: a change to it is seen by every later user.
  static const objc::Ref<VXZIPCompressorOptions>& defaultOptions();
  OBJC_OBJECT

  bool recursive() const { return recursive_; }
  void setRecursive(bool recursive) { recursive_ = recursive; }
  bool storeSymlinks() const { return storeSymlinks_; }
  void setStoreSymlinks(bool store) { storeSymlinks_ = store; }

 private:
  bool recursive_ = true;
  bool storeSymlinks_ = true;
};
