#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a ZIP archive as the unzip tool lists it.
struct ZIPArchiveEntry {
  std::string name;
  bool isLink = false;
  bool operator==(const ZIPArchiveEntry&) const = default;
};

// The entries from unzip's name listing (one name a line) and its short detail listing (one line
// an entry, the mode first). Nothing when the two disagree.
std::optional<std::vector<ZIPArchiveEntry>> parseZIPArchiveListing(std::string_view names, std::string_view details);

// Why the entries must not be unpacked into a folder, as a sentence that names the entry; nothing
// when every entry stays inside. Refused: an absolute name, a ".." component ("\" separates too,
// and the tool's "^X" spelling of control characters is read both ways), an entry below a link,
// and a link whose target is absolute, climbs above the folder, or climbs after descending (a
// link inside such a target could move the climb anywhere).
// With `linksStayInTopLevelFolder`, a link must also resolve inside the top-level folder it lies in.
std::optional<std::string> refusalOfZIPArchiveEntries(const std::vector<ZIPArchiveEntry>& entries,
                                                      const std::map<std::string, std::string>& linkTargets,
                                                      bool linksStayInTopLevelFolder = false);

// The entry count and uncompressed size from unzip's totals line ("5 files, 17 bytes uncompressed, …").
struct ZIPArchiveTotals {
  std::uint64_t entries = 0;
  std::uint64_t bytes = 0;
  bool operator==(const ZIPArchiveTotals&) const = default;
};
std::optional<ZIPArchiveTotals> parseZIPArchiveTotals(std::string_view text);

// An entry's name as a pattern of the unzip tool that matches only that name.
std::string zipNamePattern(std::string_view name);
