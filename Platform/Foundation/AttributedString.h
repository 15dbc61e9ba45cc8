#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A range of UTF-16 code units, the platform's unit of string ranges.
struct Range {
  std::size_t location = 0;
  std::size_t length = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

// A range as a runtime object (NSValue holding a range).
class RangeValue final : public objc::Object {
 public:
  explicit RangeValue(Range range) : range_(range) {}
  OBJC_OBJECT
  std::size_t location() const { return range_.location; }
  std::size_t length() const { return range_.length; }
  Range range() const { return range_; }

 private:
  Range range_;
};

// A text whose UTF-16 ranges carry attributes (NSAttributedString).
class AttributedString final : public objc::Object {
 public:
  struct Run {
    Range range;
    objc::Dictionary attributes;
  };

  explicit AttributedString(std::string text);
  static objc::Ref<AttributedString> make(std::string text) { return std::make_shared<AttributedString>(std::move(text)); }
  // A text with its runs; they must cover it front to back without gaps.
  static objc::Ref<AttributedString> make(std::string text, std::vector<Run> runs);

  OBJC_OBJECT
  std::string description() const override { return text_; }
  const std::string& string() const { return text_; }
  std::size_t length() const { return length_; }

  // Sets one attribute over the range, splitting runs as needed; the range is clipped to the text.
  void addAttribute(const std::string& key, const objc::Value& value, Range range);
  // The runs front to back, neighbours with identical attributes joined into one.
  std::vector<Run> attributeRuns() const;

 private:
  std::string text_;
  std::size_t length_;
  std::vector<Run> runs_;
};

}  // namespace ns

// A range crosses the runtime as [location, length]; a range value is read too.
template <>
struct objc::Convert<ns::Range> {
  static ns::Range from(const Value& v);
  static Value to(ns::Range r) { return Array{std::uint64_t(r.location), std::uint64_t(r.length)}; }
};
