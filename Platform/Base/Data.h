/*
 * Holds bytes in a vector it owns: construction copies or takes them over, and the accessors lend
 * views without copying.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ns {

// An immutable-by-convention byte buffer, the platform's data value.
class Data {
 public:
  Data() = default;
  explicit Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Copies the range, so the caller may release its buffer afterwards.
  Data(const void* bytes, std::size_t length)
      : bytes_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length) {}
  static Data fromString(std::string_view text) { return Data(text.data(), text.size()); }

  // Borrowed from this object; it must not outlive it or an assignment to it.
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const std::vector<std::uint8_t>& vector() const { return bytes_; }

  friend bool operator==(const Data&, const Data&) = default;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ns
