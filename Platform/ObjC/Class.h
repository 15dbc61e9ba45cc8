#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/ObjC/Selector.h"
#include "Platform/ObjC/Value.h"

namespace ns {
class Error;
using ErrorRef = std::shared_ptr<const Error>;
}  // namespace ns

namespace objc {

struct Method;

// An implementation: a plain function that receives its method (whose target holds the registered
// callable), the receiver (an object, a value-type value or a class), the arguments and, for
// selectors ending in "error:", the caller's error slot (may be null).
using Imp = Value (*)(const Method& method, const Value& self, std::span<const Value> args, ns::ErrorRef* error);
using Allocator = Id (*)();

struct Method {
  Selector selector;
  Imp imp = nullptr;
  // The registered callable itself (a member-function or function pointer, or a lambda without
  // captures), copied in by the registration and read back by the imp.
  alignas(std::max_align_t) std::array<std::byte, 16> target{};

  Value invoke(const Value& self, std::span<const Value> args, ns::ErrorRef* error) const {
    return imp(*this, self, args, error);
  }
};

struct Protocol {
  std::string name;
  std::vector<std::string> inherited;
  std::vector<Selector> selectors;
};

// A runtime class: its name, its superclass, its methods by selector and the protocols it adopts.
class Class {
 public:
  const std::string& name() const { return name_; }
  const Class* superclass() const;
  // This class or one of its superclasses.
  bool isSubclassOf(const Class& other) const;
  bool conformsTo(std::string_view protocol) const;
  // Look-ups walk the superclasses; nullptr when no class on the way answers. They read a cache
  // without a lock or an allocation; a registration invalidates every cache by moving the epoch.
  const Method* instanceMethod(Selector selector) const { return cache().instance.find(selector); }
  const Method* classMethod(Selector selector) const { return cache().classLevel.find(selector); }
  // The selectors of the methods registered on this class itself (not inherited), in no order.
  std::vector<Selector> instanceSelectors() const;
  bool canAllocate() const { return allocator_ != nullptr; }
  // False for a name that only categories have extended so far.
  bool isDefined() const { return defined_; }
  // A new, uninitialised instance; a programming error for classes that cannot be made.
  Id alloc() const;

  explicit Class(std::string name) : name_(std::move(name)) {}
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

 private:
  friend class Registry;
  // Every method the class answers, its own and inherited: open addressing keyed by selector number.
  struct MethodTable {
    struct Entry {
      std::uint32_t selector = 0;  // no selector is numbered 0
      const Method* method = nullptr;
    };
    std::vector<Entry> entries;  // a power of two of them, never full

    const Method* find(Selector selector) const {
      const std::size_t mask = entries.size() - 1;
      for (std::size_t i = selector.number() & mask;; i = (i + 1) & mask) {
        const Entry& entry = entries[i];
        if (entry.selector == selector.number()) return entry.method;
        if (entry.selector == 0) return nullptr;
      }
    }
  };
  // Built once per epoch and then only read; replaced caches stay alive for readers still on them.
  struct Cache {
    std::uint64_t epoch;
    MethodTable instance;
    MethodTable classLevel;
  };
  const Cache& cache() const {
    const Cache* current = cache_.load(std::memory_order_acquire);
    if (current && current->epoch == epoch_.load(std::memory_order_acquire)) [[likely]]
      return *current;
    return rebuildCache();
  }
  const Cache& rebuildCache() const;
  static MethodTable makeTable(const std::unordered_map<Selector, const Method*>& methods);
  // Moved by every registration; written only then, so it sits alone on its cache line.
  alignas(64) static std::atomic<std::uint64_t> epoch_;

  std::string name_;
  std::string superclassName_;
  bool defined_ = false;
  Allocator allocator_ = nullptr;
  std::vector<std::string> protocols_;
  std::unordered_map<Selector, std::unique_ptr<Method>> instanceMethods_;
  std::unordered_map<Selector, std::unique_ptr<Method>> classMethods_;
  std::vector<std::unique_ptr<Method>> replaced_;
  mutable std::atomic<const Class*> superclass_{nullptr};
  mutable std::atomic<const Cache*> cache_{nullptr};
  mutable std::vector<std::unique_ptr<Cache>> caches_;
};

// The registered class of that name, or nullptr.
const Class* getClass(std::string_view name);
// The registered class of that name; a programming error when there is none.
const Class& requireClass(std::string_view name);
const Protocol* getProtocol(std::string_view name);
// Whether the named protocol is, or inherits, the other.
bool protocolConformsTo(std::string_view protocol, std::string_view other);

}  // namespace objc
