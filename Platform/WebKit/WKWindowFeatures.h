#pragma once

#include <optional>

#include "Platform/ObjC/Object.h"

namespace ns {

// What a page asked of a new window; a feature it did not mention is nil.
class WKWindowFeatures final : public objc::Object {
 public:
  struct Values {
    std::optional<double> x, y, width, height;
    std::optional<bool> menuBarVisibility, statusBarVisibility, toolbarsVisibility, allowsResizing;
  };
  explicit WKWindowFeatures(Values values) : values_(values) {}
  OBJC_OBJECT
  const Values& values() const { return values_; }

 private:
  Values values_;
};

}  // namespace ns
