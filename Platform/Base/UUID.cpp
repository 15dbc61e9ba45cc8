/*
 * Makes, reads and writes 16-byte identifiers. Random ones come from OpenSSL's generator, and the
 * process stops if it fails, so no identifier is built from unfilled bytes. Parsing and writing
 * place the dashes at the same points, so a written text reads back as the same value.
 */
#include "Platform/Base/UUID.h"

#include <openssl/rand.h>

#include "Platform/Base/Fatal.h"

namespace ns {
namespace {

constexpr std::array<std::size_t, 4> dashPositions{8, 13, 18, 23};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

UUID UUID::random() {
  Bytes bytes;
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) fatal("UUID: the system has no random bytes");
  // The high four bits become the version, 4: 0xAB turns into 0x4B. In byte 8 the top two bits
  // become the variant, binary 10: 0xFF turns into 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return UUID(bytes);
}

std::optional<UUID> UUID::fromString(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (i == dashPositions[0] || i == dashPositions[1] || i == dashPositions[2] || i == dashPositions[3]) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // The length check and the even-sized groups keep i + 1 inside the text and off a dash; the
    // last pair is at 34 and 35. The 32 digits fill exactly 16 bytes.
    const int high = hexDigit(text[i]);
    const int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return UUID(bytes);
}

std::string UUID::uuidString() const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(digits[bytes_[i] >> 4]);
    text.push_back(digits[bytes_[i] & 0x0F]);
  }
  return text;
}

std::size_t UUID::hash() const {
  std::size_t value = 1469598103934665603ULL;
  // The multiplication after each XOR makes the result depend on the order of the bytes.
  for (const auto b : bytes_) value = (value ^ b) * 1099511628211ULL;
  return value;
}

}  // namespace ns
