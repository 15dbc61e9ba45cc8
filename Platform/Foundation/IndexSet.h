/*
 * Holds a sorted set of indexes that is filled at construction and then only read. The factories
 * return shared references, and the queries answer straight from the underlying std::set.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <set>

#include "Platform/ObjC/Object.h"

namespace ns {

// An immutable, ordered set of indexes (NSIndexSet).
class IndexSet final : public objc::Object {
 public:
  // The platform's NSNotFound, answered by firstIndex of an empty set.
  static constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();

  IndexSet() = default;
  explicit IndexSet(std::set<std::int64_t> indexes) : indexes_(std::move(indexes)) {}
  static objc::Ref<IndexSet> make(std::set<std::int64_t> indexes = {}) {
    return std::make_shared<IndexSet>(std::move(indexes));
  }
  // Naming the set type selects the other overload, so this one does not call itself.
  static objc::Ref<IndexSet> make(std::int64_t index) { return make(std::set<std::int64_t>{index}); }
  OBJC_OBJECT

  const std::set<std::int64_t>& indexes() const { return indexes_; }
  std::uint64_t count() const { return indexes_.size(); }
  // The set is sorted, so its first element is the smallest: 2 for {5, 2}.
  std::int64_t firstIndex() const { return indexes_.empty() ? notFound : *indexes_.begin(); }
  bool containsIndex(std::int64_t index) const { return indexes_.contains(index); }

  bool isEqual(const objc::Value& other) const override;
  // Equal sets have equal sizes, as hashing requires. Sets such as {1, 2} and {3, 4} share the
  // hash 2 and are told apart by isEqual.
  std::uint64_t hash() const override { return indexes_.size(); }

 private:
  std::set<std::int64_t> indexes_;
};

}  // namespace ns
