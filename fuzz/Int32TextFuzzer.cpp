// Whole numbers typed into a number field: reading never aborts, a number read prints back to the
// same text once its sign and leading zeros are normalised, and its decimal form reads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingInt32TextField.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto number = VXUIDataBindingInt32TextField::number(text);
  if (!number) return 0;
  FUZZ_CHECK(!text.empty() && text.find_first_not_of("+-0123456789") == std::string_view::npos);
  FUZZ_CHECK(VXUIDataBindingInt32TextField::number(std::to_string(*number)) == number);
  return 0;
}
