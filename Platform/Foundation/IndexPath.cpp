/*
 * Exposes section-and-item paths to the runtime and supplies their equality, hash and text.
 * Arguments from the runtime arrive as general values, so compare: and isEqual share one checked
 * cast before using the C++ operators. They part ways when the cast fails: compare: throws, while
 * isEqual answers false.
 */
#include "Platform/Foundation/IndexPath.h"

#include <fmt/format.h>

#include "Platform/Foundation/ComparisonResult.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Null covers both a value without an object and an object of another class, so callers need a
// single test.
const IndexPath* indexPathIn(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? dynamic_cast<const IndexPath*>(object->get()) : nullptr;
}

}  // namespace

OBJC_CLASS(IndexPath, "NSIndexPath",
           .instanceMethods =
               {
                   objc::unavailableInit(),
                   {"item", &IndexPath::item},
                   {"section", &IndexPath::section},
                   {"length", [](const IndexPath&) { return std::uint64_t{2}; }},
                   {"indexAtPosition:",
                    [](const IndexPath& path, std::uint64_t position) {
                      // Position 0 is the section and 1 the item, the reverse of the argument
                      // order in make.
                      if (position > 1)
                        throw Exception("NSRangeException",
                                        fmt::format("-[NSIndexPath indexAtPosition:]: position {} beyond 2", position));
                      return position == 0 ? path.section() : path.item();
                    }},
                   {"compare:",
                    [](const IndexPath& path, const objc::Value& other) {
                      const auto* that = indexPathIn(other);
                      if (!that) throw Exception("NSInvalidArgumentException", "-[NSIndexPath compare:]: nil argument");
                      // Sections decide first: item 9 of section 0 comes before item 1 of section
                      // 1.
                      const auto order = path <=> *that;
                      return static_cast<std::int64_t>(order < 0   ? ComparisonResult::orderedAscending
                                                       : order > 0 ? ComparisonResult::orderedDescending
                                                                   : ComparisonResult::orderedSame);
                    }},
               },
           .classMethods = {{"indexPathForItem:inSection:", &IndexPath::make}});

bool IndexPath::isEqual(const objc::Value& other) const {
  const auto* that = indexPathIn(other);
  return that && *that == *this;
}

std::uint64_t IndexPath::hash() const {
  // The section fills the upper half: section 1, item 2 gives 4294967298. Equal paths hash alike,
  // but unequal ones may collide, so isEqual still decides.
  return (static_cast<std::uint64_t>(section_) << 32) ^ static_cast<std::uint64_t>(item_);
}

std::string IndexPath::description() const { return fmt::format("<NSIndexPath> {{length = 2, path = {} - {}}}", section_, item_); }

}  // namespace ns
