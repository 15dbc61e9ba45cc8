// Password strength: any two texts given as the estimator's JSON data load or fail cleanly, and
// any password then rates 0 to 4 without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is the lists, the graphs and a password, separated by NUL bytes.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\0');
  const std::size_t second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
  const std::string lists = input.substr(0, first);
  const std::string graphs = first == std::string::npos ? "{}" : input.substr(first + 1, second - first - 1);
  const std::string password = second == std::string::npos ? input : input.substr(second + 1);
  if (!VXZXCVBN::loadJSONFrequencyLists(lists, graphs))
    VXZXCVBN::loadFrequencyLists({{"passwords", {"password", "dragon"}}}, {});
  FUZZ_CHECK(VXZXCVBN::strengthScoreOfPassword(password) <= 4);
  return 0;
}
