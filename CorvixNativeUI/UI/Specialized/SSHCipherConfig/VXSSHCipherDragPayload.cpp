/*
 * Writes a drag's two indices as text such as "0;3" and reads such text back, refusing whatever is
 * not two plain decimal numbers.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDragPayload.h"

#include <algorithm>
#include <charconv>

namespace {

std::optional<std::uint64_t> digits(std::string_view part) {
  if (part.empty() || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // 18446744073709551616 is one too large: from_chars reports it as out of range, so it does not
  // wrap to 0.
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string VXSSHCipherDragPayload::text() const { return std::to_string(categoryIndex) + ";" + std::to_string(cipherIndex); }

std::optional<VXSSHCipherDragPayload> VXSSHCipherDragPayload::parse(std::string_view text) {
  // In "0;1;2" the second part is "1;2", whose semicolon digits refuses.
  const auto split = text.find(';');
  if (split == std::string_view::npos) return std::nullopt;
  const auto category = digits(text.substr(0, split));
  const auto cipher = digits(text.substr(split + 1));
  if (!category || !cipher) return std::nullopt;
  return VXSSHCipherDragPayload{*category, *cipher};
}
