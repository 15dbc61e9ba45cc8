#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a row drag of the SSH algorithm list carries: the category's index in the list and the
// algorithm's index in the category, as "S;A" in decimal.
struct VXSSHCipherDragPayload {
  std::uint64_t categoryIndex = 0;
  std::uint64_t cipherIndex = 0;

  std::string text() const;
  // Exactly two parts of ASCII digits within 64 bits; signs, blanks, fractions and anything else
  // give nothing, since any code may write the type to the drag pasteboard.
  static std::optional<VXSSHCipherDragPayload> parse(std::string_view text);
};
