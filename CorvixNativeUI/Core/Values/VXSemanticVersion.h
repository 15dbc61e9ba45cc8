#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/ObjC/Object.h"

// A version of up to four numeric parts. Any part after the major may be absent (stored as a
// negative value, -1 when made so). Ordered, but equal only to itself: there is no value equality.
class VXSemanticVersion final : public objc::Object {
 public:
  VXSemanticVersion() = default;
  VXSemanticVersion(std::uint64_t major, std::int64_t minor, std::int64_t build, std::int64_t revision)
      : major_(major), minor_(minor), build_(build), revision_(revision) {}

  static objc::Ref<VXSemanticVersion> make(std::uint64_t major, std::int64_t minor = -1, std::int64_t build = -1,
                                           std::int64_t revision = -1) {
    return std::make_shared<VXSemanticVersion>(major, minor, build, revision);
  }
  // "major", "major.minor", "major.minor.build" or "major.minor.build.revision", each part an
  // optionally signed run of ASCII digits (minus only before zero); nullptr for anything else.
  static objc::Ref<VXSemanticVersion> make(std::string_view string);

  OBJC_OBJECT
  std::string description() const override { return string(); }

  std::uint64_t major() const { return major_; }
  std::int64_t minor() const { return minor_; }
  std::int64_t build() const { return build_; }
  std::int64_t revision() const { return revision_; }
  bool hasMinor() const { return minor_ >= 0; }
  bool hasBuild() const { return build_ >= 0; }
  bool hasRevision() const { return revision_ >= 0; }

  // Absent trailing parts left out, absent inner parts written as 0: "1.0.0.5".
  std::string string() const;
  // All four stored values: "2.1.-1.-1".
  std::string stringIncludingAllComponents() const;

  // The runtime's initWithMajor:minor:build:revision: on an allocated instance.
  void initWithMajor(std::uint64_t major, std::int64_t minor, std::int64_t build, std::int64_t revision);

 private:
  std::uint64_t major_ = 0;
  std::int64_t minor_ = -1;
  std::int64_t build_ = -1;
  std::int64_t revision_ = -1;
};

bool operator<(const VXSemanticVersion& a, const VXSemanticVersion& b);
inline bool operator>(const VXSemanticVersion& a, const VXSemanticVersion& b) { return b < a; }
inline bool operator<=(const VXSemanticVersion& a, const VXSemanticVersion& b) { return !(b < a); }
inline bool operator>=(const VXSemanticVersion& a, const VXSemanticVersion& b) { return !(a < b); }
