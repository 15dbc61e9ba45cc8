/*
 * Converts bytes to Base64 text and back. Encoding takes three bytes at a time as four six-bit
 * values; decoding first checks and collects the values, then repacks them into bytes, so
 * malformed text gives no partial result.
 */
#include "Platform/Foundation/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ns {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the alphabet's index; -1 marks a character outside it.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string base64Encode(const Data& data) {
  const auto bytes = data.bytes();
  std::string text;
  // Rounds up to whole groups: 4 bytes need 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // A lone byte 0x4D fills the top of the group, giving the values 19 and 16 and the text
    // "TQ==".
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += n > 1 ? alphabet[(group >> 6) & 63] : '=';
    text += n > 2 ? alphabet[group & 63] : '=';
  }
  return text;
}

std::optional<Data> base64Decode(std::string_view text, bool ignoreUnknownCharacters) {
  std::vector<int> values;
  values.reserve(text.size());
  std::size_t padding = 0;
  for (const char c : text) {
    if (c == '=') {
      ++padding;
      continue;
    }
    const int value = sextet(c);
    if (value < 0) {
      // Comes before the padding check, so ignored characters may also follow the padding.
      if (ignoreUnknownCharacters) continue;
      return std::nullopt;
    }
    // Data after padding is not Base64.
    if (padding > 0) return std::nullopt;
    values.push_back(value);
  }
  // One value left over holds six bits, too few for a byte.
  if (values.size() % 4 == 1 || padding > 2) return std::nullopt;
  // Padding may be left out, but if present it must complete the group: "TQ" is accepted and "TQ="
  // is not.
  if (padding > 0 && (values.size() + padding) % 4 != 0) return std::nullopt;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(values.size() * 3 / 4);
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (const int value : values) {
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    // For "TQ" twelve bits arrive; the top eight give 0x4D and the last four are dropped.
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xff));
    }
  }
  return Data(std::move(bytes));
}

}  // namespace ns
