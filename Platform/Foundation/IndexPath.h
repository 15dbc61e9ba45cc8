#pragma once

#include <compare>
#include <cstdint>

#include "Platform/ObjC/Object.h"

namespace ns {

// A place in a list of sections (NSIndexPath as the collection views use it): a section and an
// item in it. Immutable; equal and ordered by section, then item.
class IndexPath final : public objc::Object {
 public:
  IndexPath(std::int64_t item, std::int64_t section) : item_(item), section_(section) {}
  static objc::Ref<IndexPath> make(std::int64_t item, std::int64_t section) {
    return std::make_shared<IndexPath>(item, section);
  }
  OBJC_OBJECT

  std::int64_t item() const { return item_; }
  std::int64_t section() const { return section_; }

  std::strong_ordering operator<=>(const IndexPath& other) const {
    if (const auto bySection = section_ <=> other.section_; bySection != 0) return bySection;
    return item_ <=> other.item_;
  }
  bool operator==(const IndexPath& other) const { return (*this <=> other) == 0; }

  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;
  std::string description() const override;

 private:
  std::int64_t item_;
  std::int64_t section_;
};

// Orders index-path references by their values, for sorted containers of them.
struct IndexPathLess {
  bool operator()(const objc::Ref<IndexPath>& a, const objc::Ref<IndexPath>& b) const { return *a < *b; }
};

}  // namespace ns
