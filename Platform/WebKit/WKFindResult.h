#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// The outcome of one find.
class WKFindResult final : public objc::Object {
 public:
  explicit WKFindResult(bool matchFound) : matchFound_(matchFound) {}
  OBJC_OBJECT
  bool matchFound() const { return matchFound_; }

 private:
  bool matchFound_;
};

}  // namespace ns
