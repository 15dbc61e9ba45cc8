/*
 * Compares the whole extension, without a dot, with lower-case names, lowering only the caller's
 * letters: "APP" matches, ".app" does not.
 */
#include "Platform/Foundation/Packages.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ns {

bool isPackageExtension(std::string_view extension) {
  static constexpr std::array<std::string_view, 5> packages{"app", "bundle", "framework", "plugin", "xpc"};
  return std::ranges::any_of(packages, [&](std::string_view package) {
    return std::ranges::equal(package, extension, [](char a, char b) {
      return a == std::tolower(static_cast<unsigned char>(b));
    });
  });
}

}  // namespace ns
