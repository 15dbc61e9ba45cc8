#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// How find in page searches: direction, letter case and whether it wraps around.
class WKFindConfiguration final : public objc::Object {
 public:
  static objc::Ref<WKFindConfiguration> make() { return std::make_shared<WKFindConfiguration>(); }
  OBJC_OBJECT

  bool backwards() const { return backwards_; }
  void setBackwards(bool backwards) { backwards_ = backwards; }
  bool caseSensitive() const { return caseSensitive_; }
  void setCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }
  bool wraps() const { return wraps_; }
  void setWraps(bool wraps) { wraps_ = wraps; }

 private:
  bool backwards_ = false;
  bool caseSensitive_ = false;
  bool wraps_ = true;
};

}  // namespace ns
