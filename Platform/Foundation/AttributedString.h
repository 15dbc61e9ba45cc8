#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Object.h"
#include "Platform/Foundation/ValueObject.h"

namespace ns {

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

  // One attribute's value over the range (clipped to the text), front to back, each run as long as
  // the value stays identical; nil where the text lacks the attribute.
  struct ValueRun {
    Range range;
    objc::Value value;
  };
  std::vector<ValueRun> valueRuns(const std::string& key, Range range) const;
  // The attribute's value at a UTF-16 index (nil there or past the text), and the longest range
  // around it with that value.
  objc::Value attribute(const std::string& key, std::size_t index, Range* effectiveRange = nullptr) const;

 private:
  std::string text_;
  std::size_t length_;
  std::vector<Run> runs_;
};

}  // namespace ns
