#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace objc {

// An interned selector name. Making one hashes the name and finds it without a lock; keep selectors
// used on hot paths in a static so that sending them costs no string work at all.
class Selector {
 public:
  Selector(std::string_view name);
  Selector(const char* name) : Selector(std::string_view(name)) {}
  Selector(const std::string& name) : Selector(std::string_view(name)) {}

  const std::string& name() const { return info_->name; }
  // Arguments the selector carries: one per colon, less a trailing "error:" out-argument.
  std::size_t argumentCount() const { return info_->arguments; }
  bool hasErrorArgument() const { return info_->errorArgument; }
  // "init", "initWith…", an addition's "vx_initWith…" and the like: sent to a class, they allocate
  // and initialise; an instance made by alloc answers one of them once, before anything else.
  bool isInitializer() const { return info_->initializer; }

  friend bool operator==(Selector a, Selector b) { return a.info_ == b.info_; }
  std::size_t hash() const { return info_->number; }
  // Selectors are numbered in the order they are first made, from 1: a dense key for method caches.
  std::uint32_t number() const { return info_->number; }

  struct Info {
    std::string name;
    std::size_t nameHash;
    std::uint32_t number;
    std::size_t arguments;
    bool errorArgument;
    bool initializer;
  };

 private:
  const Info* info_;
};

}  // namespace objc

template <>
struct std::hash<objc::Selector> {
  std::size_t operator()(objc::Selector s) const noexcept { return s.hash(); }
};
