#include "CorvixNativeUI/Core/Extensions/StringEncodingAdditions.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSString",
    .classMethods = {{"vx_availableStringEncodingsSortedByName:",
                      [](bool sortedByName) { return vx_availableStringEncodings(sortedByName); }}},
}};

icu::UnicodeString nameOf(ns::StringEncoding encoding) {
  return icu::UnicodeString::fromUTF8(ns::localizedNameOfStringEncoding(encoding));
}

}  // namespace

std::vector<ns::StringEncoding> vx_availableStringEncodings(bool sortedByName) {
  std::vector<ns::StringEncoding> encodings = ns::availableStringEncodings();
  if (sortedByName)
    std::ranges::stable_sort(encodings, [](ns::StringEncoding a, ns::StringEncoding b) {
      return nameOf(a).caseCompare(nameOf(b), U_FOLD_CASE_DEFAULT) < 0;
    });
  return encodings;
}

ns::Result<void> vx_append(std::string_view text, const std::string& toFile, ns::StringEncoding encoding) {
  const auto data = ns::encodeString(text, encoding);
  if (!data) return ns::failure(vx_errorWithDescription("Failed to convert string to data using provided encoding"));
  return vx_append(*data, *ns::URL::fileURLWithPath(toFile));
}
