/*
 * Parses, prints and orders versions of up to four numbers. Text is split at its dots and each
 * piece goes through parseComponent before a version is built, so one bad piece gives nullptr and
 * not a partial version. Parts that the text lacks become -1, and the comparison relies on that
 * value being below 0.
 */
#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"

#include <fmt/format.h>

#include <limits>
#include <optional>
#include <vector>

#include "Platform/ObjC/Registration.h"

namespace {

// A sign (minus only before the value zero) and ASCII digits whose value fits 64 unsigned bits.
std::optional<std::uint64_t> parseComponent(std::string_view text) {
  // The sign is remembered and judged only after the digits are read, so that "-0" passes as 0
  // while "-1" is refused.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches an empty piece, as in "1..2", as well as a sign with nothing after it.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, as unsigned arithmetic would wrap unnoticed. With value at
    // 1844674407370955161, the digit 5 gives a bound of 1844674407370955161 and passes, while 6
    // gives 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (negative && value != 0) return std::nullopt;
  return value;
}

}  // namespace

VX_CLASS(VXSemanticVersion,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithMajor:minor:build:revision:", &VXSemanticVersion::initWithMajor},
              {"initWithMajor:minor:build:",
               [](VXSemanticVersion& self, std::uint64_t major, std::int64_t minor, std::int64_t build) {
                 self.initWithMajor(major, minor, build, -1);
               }},
              {"initWithMajor:minor:",
               [](VXSemanticVersion& self, std::uint64_t major, std::int64_t minor) { self.initWithMajor(major, minor, -1, -1); }},
              {"initWithMajor:", [](VXSemanticVersion& self, std::uint64_t major) { self.initWithMajor(major, -1, -1, -1); }},
              {"initWithString:", [](const VXSemanticVersion&, const std::string& text) { return VXSemanticVersion::make(text); }},
              {"major", &VXSemanticVersion::major},
              {"minor", &VXSemanticVersion::minor},
              {"build", &VXSemanticVersion::build},
              {"revision", &VXSemanticVersion::revision},
              {"hasMinor", &VXSemanticVersion::hasMinor},
              {"hasBuild", &VXSemanticVersion::hasBuild},
              {"hasRevision", &VXSemanticVersion::hasRevision},
              {"string", &VXSemanticVersion::string},
              {"description", &VXSemanticVersion::string},
              {"stringIncludingAllComponents", &VXSemanticVersion::stringIncludingAllComponents},
          });

objc::Ref<VXSemanticVersion> VXSemanticVersion::make(std::string_view string) {
  std::vector<std::string_view> components;
  // A dot at the end puts start at the length of the string, where substr still yields an empty
  // piece. "1." thus splits into "1" and "", and the empty piece is refused below.
  for (std::size_t start = 0;;) {
    const auto stop = string.find('.', start);
    components.push_back(string.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
    if (stop == std::string_view::npos) break;
    start = stop + 1;
  }
  if (components.size() > 4) return nullptr;
  std::vector<std::uint64_t> values;
  for (const auto component : components) {
    const auto value = parseComponent(component);
    // Minor, build and revision live in signed fields; a larger value is no version.
    if (!value || (!values.empty() && *value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
      return nullptr;
    values.push_back(*value);
  }
  // Pads with all bits set, which the casts below turn into -1, so "1.2" becomes 1, 2, -1, -1. No
  // parsed minor, build or revision can look absent, because each was held to the signed maximum
  // above.
  values.resize(4, static_cast<std::uint64_t>(-1));
  return make(values[0], static_cast<std::int64_t>(values[1]), static_cast<std::int64_t>(values[2]),
              static_cast<std::int64_t>(values[3]));
}

std::string VXSemanticVersion::string() const {
  std::string text = fmt::format("{}", major_);
  if (hasMinor()) text += fmt::format(".{}", minor_);
  // An absent minor is written as 0 first, so that the build stays in third place: 7, -1, 3 gives
  // "7.0.3".
  if (hasBuild()) text += fmt::format("{}.{}", hasMinor() ? "" : ".0", build_);
  if (hasRevision()) text += fmt::format("{}{}.{}", hasMinor() ? "" : ".0", hasBuild() ? "" : ".0", revision_);
  return text;
}

std::string VXSemanticVersion::stringIncludingAllComponents() const {
  return fmt::format("{}.{}.{}.{}", major_, minor_, build_, revision_);
}

// Stores the values unchecked: any negative minor, build or revision counts as absent and is kept
// as given.
void VXSemanticVersion::initWithMajor(std::uint64_t major, std::int64_t minor, std::int64_t build, std::int64_t revision) {
  major_ = major;
  minor_ = minor;
  build_ = build;
  revision_ = revision;
}

// The first part that differs decides, compared as a number. An absent part stored as -1 sorts
// below 0, so 1.2 comes before 1.2.0.
bool operator<(const VXSemanticVersion& a, const VXSemanticVersion& b) {
  if (a.major() != b.major()) return a.major() < b.major();
  if (a.minor() != b.minor()) return a.minor() < b.minor();
  if (a.build() != b.build()) return a.build() < b.build();
  return a.revision() < b.revision();
}
