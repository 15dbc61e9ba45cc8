// The package file that carries the managed program's assemblies ("MonobjcPackage.dat").
//
// Layout, integers unsigned 32-bit little-endian:
//   magic   8 bytes "MBJPKG01"
//   count   number of entries
//   entry   name length, name (UTF-8 file name of the assembly, no '/', no NUL, not "." or "..",
//           at most kMaxNameLength bytes), data length, data (the assembly image)
// Names are unique, and nothing follows the last entry.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace monobjc {

inline constexpr std::string_view kPackageMagic = "MBJPKG01";
inline constexpr size_t kMaxNameLength = 1024;
// Larger package files are refused before they are read.
inline constexpr size_t kMaxPackageSize = size_t{1} << 30;

struct PackageEntry {
  std::string name;
  std::span<const unsigned char> data;  // points into the package bytes
};

// The entries of a package, or nothing when the bytes are not a well-formed package.
std::optional<std::vector<PackageEntry>> parsePackage(std::span<const unsigned char> bytes);

// A package holding the entries in order, or nothing when a name is invalid or repeated.
std::optional<std::vector<unsigned char>> encodePackage(const std::vector<PackageEntry>& entries);

}  // namespace monobjc
