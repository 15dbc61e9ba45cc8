// Stored custom-icon entries, one a line as "<size> <base64 text>" (a line without a space is a
// value that is no entry): decoding never aborts; every entry becomes a representation of its
// size, or is skipped silently when empty, or with exactly one warning.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Images/VXCorvaneCustomImage.h"
#include "fuzz/FuzzCheck.h"

namespace {

class CountingLogger final : public VXLogger {
 public:
  void log(const std::string&, VXLogLevel, const objc::Ref<VXLogCategory>&, const std::string&) override { ++count; }
  std::size_t count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<objc::Value> entries;
  std::size_t empty = 0;
  while (!text.empty() && entries.size() < 64) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
      entries.emplace_back(std::string(line));
      continue;
    }
    std::int64_t stored = 0;
    std::from_chars(line.data(), line.data() + space, stored);
    const auto payload = line.substr(space + 1);
    if (payload.empty()) ++empty;
    entries.emplace_back(VXCorvaneCustomImage::make(std::string(payload), stored));
  }
  const auto logger = std::make_shared<CountingLogger>();
  const auto image = VXCorvaneCustomImage::nsImageFromCustomImages(entries, logger);
  FUZZ_CHECK(image);
  FUZZ_CHECK(image->representations().size() + logger->count + empty == entries.size());
  for (const auto& rep : image->representations()) FUZZ_CHECK(rep->size().width > 0 && rep->size().width == rep->size().height);
  return 0;
}
