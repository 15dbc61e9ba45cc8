/*
 * Stores a text with attribute runs counted in UTF-16 units and answers queries by walking the
 * runs front to back. The runs follow one another without gaps, and the walks rely on that. Adding
 * an attribute splits runs and does not join them again; attributeRuns and valueRuns join equal
 * neighbours in what they return. The registered selectors wrap these methods for callers that
 * pass Objective-C values.
 */
#include "Platform/Foundation/AttributedString.h"

#include <algorithm>
#include <array>

#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Walks both dictionaries in step, so equal entries must come in the same order in each. The size
// check keeps the second iterator in bounds.
bool sameAttributes(const objc::Dictionary& a, const objc::Dictionary& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !identical(i->second, j->second)) return false;
  return true;
}

}  // namespace

OBJC_CLASS(AttributedString, "NSAttributedString",
         .instanceMethods = {
             {"string", &AttributedString::string},
             {"length", &AttributedString::length},
             {"attribute:atIndex:effectiveRange:",
              [](const AttributedString& self, const std::string& key, std::uint64_t index,
                 const objc::Ref<objc::Reference>& effective) {
                Range range;
                auto value = self.attribute(key, index, &range);
                if (effective) effective->setValue(objc::to(range));
                return value;
              }},
             // Longest runs whatever the options; the block gets the value, the range and a stop flag.
             {"enumerateAttribute:inRange:options:usingBlock:",
              [](const AttributedString& self, const std::string& key, Range range, std::uint64_t,
                 const objc::BlockRef& block) {
                if (!block) return;
                // The runs are a separate vector, so a block that adds attributes to the text does
                // not disturb this loop.
                for (const auto& run : self.valueRuns(key, range)) {
                  const auto stop = objc::Reference::make(objc::Value(false));
                  const std::array<objc::Value, 3> args{run.value, objc::to(run.range), objc::Value(stop)};
                  (*block)(args);
                  // Read after the block returns, so the run that sets the flag has already been
                  // delivered. A flag holding something other than a number does not stop the
                  // loop.
                  if (stop->value().isNumber() && stop->value().boolValue()) return;
                }
              }},
         });

// The length is taken from the member, not from the moved-from parameter, which relies on text_
// being declared first. An empty text gets no run at all.
AttributedString::AttributedString(std::string text) : text_(std::move(text)), length_(text::utf16Length(text_)) {
  if (length_ > 0) runs_.push_back({{0, length_}, {}});
}

objc::Ref<AttributedString> AttributedString::make(std::string text, std::vector<Run> runs) {
  auto attributed = make(std::move(text));
  std::size_t covered = 0;
  for (const auto& run : runs) {
    // The covered length is where the next run must begin. For a text of length 5, {0,3} and {3,2}
    // pass, while {0,3} and {4,1} fail at the second run.
    if (run.range.location != covered) ns::fatal("AttributedString: attribute runs must cover the text without gaps");
    covered += run.range.length;
  }
  if (covered != attributed->length_) ns::fatal("AttributedString: attribute runs must cover the whole text");
  attributed->runs_ = std::move(runs);
  return attributed;
}

void AttributedString::addAttribute(const std::string& key, const objc::Value& value, Range range) {
  const std::size_t start = std::min(range.location, length_);
  // The length is clipped before the addition, so a huge one cannot overflow. In a text of 9,
  // {6,10} gives start 6 and end 9.
  const std::size_t end = std::min(length_, start + std::min(range.length, length_ - start));
  std::vector<Run> updated;
  for (const auto& run : runs_) {
    const std::size_t runEnd = run.range.location + run.range.length;
    // The overlap of this run with the range. For a run {0,9} and a range {1,3} it is 1 to 4, and
    // the run becomes {0,1}, {1,3} and {4,5}. An empty range overlaps nothing and leaves the runs
    // as they were.
    const std::size_t from = std::max(run.range.location, start), to = std::min(runEnd, end);
    if (from >= to) {
      updated.push_back(run);
      continue;
    }
    if (run.range.location < from) updated.push_back({{run.range.location, from - run.range.location}, run.attributes});
    Run inside{{from, to - from}, run.attributes};
    // Replaces an earlier value of the same key; the pieces outside keep the old attributes.
    inside.attributes.insert_or_assign(key, value);
    updated.push_back(std::move(inside));
    if (to < runEnd) updated.push_back({{to, runEnd - to}, run.attributes});
  }
  // Replaced after the loop, which is still reading the old runs.
  runs_ = std::move(updated);
}

std::vector<AttributedString::Run> AttributedString::attributeRuns() const {
  std::vector<Run> joined;
  for (const auto& run : runs_) {
    // Adding the length is enough, because a run starts where the one before it ends.
    if (!joined.empty() && sameAttributes(joined.back().attributes, run.attributes))
      joined.back().range.length += run.range.length;
    else
      joined.push_back(run);
  }
  return joined;
}

std::vector<AttributedString::ValueRun> AttributedString::valueRuns(const std::string& key, Range range) const {
  const std::size_t start = std::min(range.location, length_);
  const std::size_t end = std::min(length_, start + std::min(range.length, length_ - start));
  std::vector<ValueRun> values;
  for (const auto& run : runs_) {
    const std::size_t from = std::max(run.range.location, start);
    const std::size_t to = std::min(run.range.location + run.range.length, end);
    if (from >= to) continue;
    const auto it = run.attributes.find(key);
    const objc::Value value = it == run.attributes.end() ? objc::Value() : it->second;
    // Compares this key alone, so runs that differ in other attributes join. Neighbours without
    // the key both read as nil and join too.
    if (!values.empty() && identical(values.back().value, value))
      values.back().range.length += to - from;
    else
      values.push_back({{from, to - from}, value});
  }
  return values;
}

objc::Value AttributedString::attribute(const std::string& key, std::size_t index, Range* effectiveRange) const {
  // Set first, so that an index past the text reports an empty range at that index.
  if (effectiveRange) *effectiveRange = {index, 0};
  if (index >= length_) return {};
  // Searching the whole text gives the longest range. The runs are in order without gaps, so the
  // first one ending after the index contains it.
  for (const auto& run : valueRuns(key, {0, length_}))
    if (index < run.range.location + run.range.length) {
      if (effectiveRange) *effectiveRange = run.range;
      return run.value;
    }
  return {};
}

}  // namespace ns
