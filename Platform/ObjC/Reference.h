#pragma once

#include <mutex>
#include <utility>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

namespace objc {

// The runtime's one form of an out-parameter other than "error:": the caller passes a reference
// where the selector takes one, and the method stores its answer in it. nil in its place means the
// caller did not ask; a method that finds nothing to store leaves the reference as it was.
class Reference final : public Object {
 public:
  Reference() = default;
  explicit Reference(Value initial) : value_(std::move(initial)) {}
  static Ref<Reference> make(Value initial = {}) { return std::make_shared<Reference>(std::move(initial)); }

  OBJC_OBJECT

  Value value() const {
    const std::scoped_lock lock(lock_);
    return value_;
  }
  void setValue(Value value) {
    const std::scoped_lock lock(lock_);
    value_ = std::move(value);
  }

 private:
  mutable std::mutex lock_;
  Value value_;
};

}  // namespace objc
