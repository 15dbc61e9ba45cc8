// JSON texts: reading never aborts, a text that reads has an array or object on top, and a failure
// is always the one format error with its position.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/JSONSerialization.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = ns::JSONSerialization::JSONObjectWithData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read) {
    FUZZ_CHECK(read->array() || read->dictionary());
    return 0;
  }
  FUZZ_CHECK(read.error()->code() == 3840);
  const auto& info = read.error()->userInfo();
  const auto index = info.find(ns::JSONSerialization::errorIndexKey);
  FUZZ_CHECK(index != info.end() && index->second.int64Value() >= 0);
  return 0;
}
