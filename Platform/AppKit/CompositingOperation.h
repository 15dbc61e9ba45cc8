#pragma once

#include <cstdint>
#include <optional>

namespace ns {

// How drawn pixels combine with those already there (NSCompositingOperation), with the platform's
// raw values; only the operations this system draws with.
enum class CompositingOperation : std::uint64_t {
  copy = 1,
  sourceOver = 2,
  plusDarker = 11,
};

// The operation of a raw value, or nothing for one not listed.
std::optional<CompositingOperation> compositingOperationFromRawValue(std::uint64_t rawValue);

}  // namespace ns
