/*
 * Writes release notes as plain text and reads them back. Writing goes from stringRepresentation
 * through appendVersion to appendSection, each leaving the separator after its own part to its
 * caller. Reading splits the text into lines and walks them once, adding each recognised line to
 * the latest version and its latest section. Both directions share the markers below, so a change
 * to one affects writer and reader alike.
 */
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesInternalFormat.h"

#include <vector>

#include "Platform/Foundation/UnicodeText.h"

namespace {

using Version = VXReleaseNotes::Version;
using Section = VXReleaseNotes::Version::ChangesSection;

constexpr std::string_view headerMarker = "Version ";
// The reader asks for at least eight signs. That is the length of "Version ", so even the
// underline of an empty version string is long enough.
constexpr std::string_view underlineMarker = "========";
constexpr std::string_view dateMarker = "Release Date: ";
constexpr std::string_view downloadMarker = "Download: ";
constexpr std::string_view changeMarker = "* ";

void appendSection(std::string& out, const Section& section) {
  out += section.sectionName;
  out += ":\n";
  for (std::size_t i = 0; i < section.changes.size(); ++i) {
    if (i > 0) out += '\n';
    out += changeMarker;
    out += section.changes[i];
  }
}

void appendVersion(std::string& out, const Version& version) {
  std::string header(headerMarker);
  header += version.versionString;
  out += header;
  out += '\n';
  // Counts characters as the user sees them, not bytes: "Version 1.0" gets 11 signs, and an
  // accented letter made of two code points adds one.
  out.append(ns::text::graphemeClusters(header).size(), '=');
  out += "\n\n";
  // The date line is written even when the date is empty, unlike the download line.
  out += dateMarker;
  out += version.releaseDateString;
  out += '\n';
  if (!version.downloadURL.empty()) {
    out += downloadMarker;
    out += version.downloadURL;
    out += '\n';
  }
  out += '\n';
  const auto& sections = version.changesSections;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (!sections[i] || sections[i]->changes.empty()) continue;
    appendSection(out, *sections[i]);
    // Decided by position alone, so a skipped last section still leaves the two line feeds before
    // it.
    if (i + 1 != sections.size()) out += "\n\n";
  }
}

// The lines between line feeds; a carriage return directly before a line feed belongs to the line
// end, so texts written on either convention read alike.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; start = end + 1, end = text.find('\n', start)) {
    // The views point into the caller's text, which must outlive them. The parser copies what it
    // keeps.
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    result.push_back(line);
  }
  // The rest after the last line feed is always added, even when empty. The result therefore has
  // at least one line, and n - 1 in the parser cannot wrap.
  result.push_back(text.substr(start));
  return result;
}

bool isBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string VXReleaseNotes::Format::Internal::stringRepresentation(const VXReleaseNotes& releaseNotes) const {
  std::string out;
  bool first = true;
  for (const auto& version : releaseNotes.versions()) {
    if (!version) continue;
    if (!first) out += "\n\n\n";
    first = false;
    appendVersion(out, *version);
  }
  return out;
}

std::shared_ptr<VXReleaseNotes> VXReleaseNotes::Format::Internal::releaseNotes(std::string_view text) const {
  const std::vector<std::string_view> all = lines(text);
  const std::size_t n = all.size();
  std::vector<std::shared_ptr<Version>> versions;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view line = all[i];
    // The underline must not be the last line: "Version 1.0", line feed, "========" has n = 2, and
    // 1 < 1 fails. One more line feed makes n = 3 and the header counts.
    if (line.starts_with(headerMarker) && i + 1 < n - 1 && all[i + 1].starts_with(underlineMarker)) {
      auto version = Version::make();
      version->versionString = std::string(line.substr(headerMarker.size()));
      versions.push_back(std::move(version));
      continue;
    }
    // Lines before the first header belong to no version and are dropped.
    if (versions.empty()) continue;
    Version& current = *versions.back();
    if (isBlank(line) || line.starts_with(underlineMarker)) continue;
    // Date and download are tested before headings, so a date line ending in a colon stays a date.
    // A repeated line overwrites the earlier value.
    if (line.starts_with(dateMarker)) {
      current.releaseDateString = std::string(line.substr(dateMarker.size()));
    } else if (line.starts_with(downloadMarker)) {
      current.downloadURL = std::string(line.substr(downloadMarker.size()));
    } else if (!line.starts_with(changeMarker) && line.ends_with(':')) {
      auto section = Section::make();
      section->sectionName = std::string(line.substr(0, line.size() - 1));
      current.changesSections.push_back(std::move(section));
    } else if (line.starts_with(changeMarker) && !current.changesSections.empty()) {
      current.changesSections.back()->changes.emplace_back(line.substr(changeMarker.size()));
    }
  }
  return VXReleaseNotes::make(std::move(versions));
}
