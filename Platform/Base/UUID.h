#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

// A 128-bit universally unique identifier; its text form is upper-case, as the platform writes it.
class UUID {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr UUID() = default;
  constexpr explicit UUID(const Bytes& bytes) : bytes_(bytes) {}
  // A new random (version 4) identifier.
  static UUID random();
  // Reads the 8-4-4-4-12 hexadecimal form, either case; nothing for any other text.
  static std::optional<UUID> fromString(std::string_view text);

  const Bytes& bytes() const { return bytes_; }
  std::string uuidString() const;
  std::size_t hash() const;

  friend bool operator==(const UUID&, const UUID&) = default;
  // By bytes, which is the order of the text forms.
  friend auto operator<=>(const UUID&, const UUID&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace ns
