#pragma once

#include <functional>
#include <span>

#include "Platform/ObjC/Value.h"

namespace objc {

// A callable value. Blocks made by the C bridge and by native code look the same to the runtime.
class Block {
 public:
  using Fn = std::function<Value(std::span<const Value> args)>;

  explicit Block(Fn fn) : fn_(std::move(fn)) {}
  static BlockRef make(Fn fn) { return std::make_shared<const Block>(std::move(fn)); }

  Value operator()(std::span<const Value> args) const { return fn_(args); }

 private:
  Fn fn_;
};

}  // namespace objc
