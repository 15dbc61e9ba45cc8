/*
 * Picks out the runs of an attributed string by whether they carry a given attribute key. The free
 * function does the filtering; the selector registered on NSAttributedString calls it and boxes
 * each range, in the same order, as an ns::RangeValue object for the runtime.
 */
#include "CorvixNativeUI/Core/Extensions/AttributedStringAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSAttributedString",
    .instanceMethods = {{"vx_rangesContainingAttribute:negate:",
                         [](const ns::AttributedString& self, const std::string& key, bool negate) {
                           std::vector<objc::Ref<ns::RangeValue>> values;
                           for (const auto range : vx_rangesContainingAttribute(self, key, negate))
                             values.push_back(std::make_shared<ns::RangeValue>(range));
                           return values;
                         }}},
}};

}  // namespace

std::vector<ns::Range> vx_rangesContainingAttribute(const ns::AttributedString& text, const std::string& key, bool negate) {
  std::vector<ns::Range> ranges;
  // Comparing with negate flips the test: false keeps the runs that hold the key, true those that
  // lack it.
  for (const auto& run : text.attributeRuns())
    if (run.attributes.contains(key) != negate) ranges.push_back(run.range);
  return ranges;
}
