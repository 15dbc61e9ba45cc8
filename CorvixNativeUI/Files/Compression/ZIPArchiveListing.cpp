#include "CorvixNativeUI/Files/Compression/ZIPArchiveListing.h"

#include <charconv>

#include <fmt/format.h>

namespace {

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const auto end = text.find('\n');
    result.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

// Path components; both slashes separate, empty pieces are dropped.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (i > start) result.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return result;
}

// A detail line is eight columns (mode, version, system, size, type, method, date, time), one
// space, and the entry's name.
std::optional<std::string_view> nameInDetail(std::string_view line) {
  std::size_t at = 0;
  for (int column = 0; column < 8; ++column) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at == line.size()) return std::nullopt;
    while (at < line.size() && line[at] != ' ') ++at;
  }
  if (at == line.size()) return std::nullopt;
  return line.substr(at + 1);
}

bool isAbsolute(std::string_view path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

// The name as written to disk: the tool shows a control character as "^" and a letter, and drops
// it when unpacking.
std::string withoutControlSpellings(std::string_view name) {
  std::string result;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '^' && i + 1 < name.size() && ((name[i + 1] >= '@' && name[i + 1] <= '_') || name[i + 1] == '?')) {
      ++i;
      continue;
    }
    result.push_back(name[i]);
  }
  return result;
}

bool climbs(std::string_view name) {
  if (isAbsolute(name)) return true;
  for (const auto part : components(name))
    if (part == "..") return true;
  return false;
}

// Whether a link at `name` with `target` resolves outside the folder (or outside its top-level folder).
bool pointsOutside(std::string_view name, std::string_view target, bool withinTopLevelFolder) {
  if (isAbsolute(target)) return true;
  auto depth = static_cast<std::ptrdiff_t>(components(name).size()) - (withinTopLevelFolder ? 2 : 1);
  if (depth < 0) return true;
  bool descended = false;
  for (const auto part : components(target)) {
    if (part == ".") continue;
    if (part == "..") {
      if (descended || --depth < 0) return true;
    } else {
      descended = true;
    }
  }
  return false;
}

// Whether `inner` lies below `outer`, component by component.
bool isBelow(std::string_view inner, std::string_view outer) {
  const auto in = components(inner), out = components(outer);
  return in.size() > out.size() && std::equal(out.begin(), out.end(), in.begin());
}

}  // namespace

std::optional<std::vector<ZIPArchiveEntry>> parseZIPArchiveListing(std::string_view names, std::string_view details) {
  const auto nameLines = lines(names), detailLines = lines(details);
  if (nameLines.size() != detailLines.size()) return std::nullopt;
  std::vector<ZIPArchiveEntry> entries;
  for (std::size_t i = 0; i < nameLines.size(); ++i) {
    const auto name = nameLines[i], detail = detailLines[i];
    if (name.empty() || nameInDetail(detail) != name) return std::nullopt;
    entries.push_back({std::string(name), detail.front() == 'l'});
  }
  return entries;
}

std::optional<std::string> refusalOfZIPArchiveEntries(const std::vector<ZIPArchiveEntry>& entries,
                                                      const std::map<std::string, std::string>& linkTargets,
                                                      bool linksStayInTopLevelFolder) {
  for (const auto& entry : entries)
    if (climbs(entry.name) || climbs(withoutControlSpellings(entry.name)))
      return fmt::format("The entry \"{}\" would be written outside the destination.", entry.name);
  for (const auto& link : entries) {
    if (!link.isLink) continue;
    const auto target = linkTargets.find(link.name);
    if (target == linkTargets.end() || pointsOutside(link.name, target->second, linksStayInTopLevelFolder))
      return fmt::format("The link \"{}\" points outside the destination.", link.name);
    for (const auto& entry : entries)
      if (isBelow(entry.name, link.name) || isBelow(withoutControlSpellings(entry.name), withoutControlSpellings(link.name)))
        return fmt::format("The entry \"{}\" lies inside the link \"{}\".", entry.name, link.name);
  }
  return std::nullopt;
}

std::string zipNamePattern(std::string_view name) {
  std::string pattern;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '\\' || c == '*' || c == '?' || c == '[' || (i == 0 && c == '-')) pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

std::optional<ZIPArchiveTotals> parseZIPArchiveTotals(std::string_view text) {
  ZIPArchiveTotals totals;
  const auto number = [&](std::string_view& rest, std::uint64_t& value, std::string_view unit) {
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (!rest.starts_with(unit)) return false;
    rest.remove_prefix(unit.size());
    return true;
  };
  std::string_view rest = text;
  const bool one = rest.starts_with("1 file,");
  if (!number(rest, totals.entries, one ? " file, " : " files, ") || !number(rest, totals.bytes, " bytes uncompressed"))
    return std::nullopt;
  return totals;
}
