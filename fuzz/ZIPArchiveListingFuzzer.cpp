// The unzip tool's listings of an archive: any text parses or is refused without aborting, and an
// accepted archive has no entry that names a place above its folder.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Files/Compression/ZIPArchiveListing.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool climbs(std::string_view name) {
  if (name.starts_with('/') || name.starts_with('\\')) return true;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i)
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (name.substr(start, i - start) == "..") return true;
      start = i + 1;
    }
  return false;
}

}  // namespace

// Input: the name listing, a NUL, the detail listing, a NUL, then the target of every link.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = text.find('\0');
  const auto second = first == std::string_view::npos ? first : text.find('\0', first + 1);
  const auto names = text.substr(0, first);
  const auto details = first == std::string_view::npos ? std::string_view() : text.substr(first + 1, second - first - 1);
  const auto target = second == std::string_view::npos ? std::string_view() : text.substr(second + 1);

  (void)zipNamePattern(names);
  const auto entries = parseZIPArchiveListing(names, details);
  if (!entries) return 0;
  std::map<std::string, std::string> targets;
  for (const auto& entry : *entries)
    if (entry.isLink) targets.emplace(entry.name, std::string(target));
  if (refusalOfZIPArchiveEntries(*entries, targets)) return 0;
  for (const auto& entry : *entries) {
    FUZZ_CHECK(!climbs(entry.name));
    if (entry.isLink) FUZZ_CHECK(!target.starts_with('/') && !target.starts_with('\\'));
  }
  return 0;
}
