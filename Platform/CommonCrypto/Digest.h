#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Message digests on OpenSSL, fed in chunks so inputs of any size are covered.
namespace ns {

class Digest {
 public:
  enum class Algorithm { md5, sha1, sha512 };

  explicit Digest(Algorithm algorithm);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void update(std::span<const std::uint8_t> bytes);
  // The length of the algorithm's digest in bytes.
  std::size_t length() const;
  // The digest of everything fed so far; the object cannot be fed afterwards.
  std::vector<std::uint8_t> finish();

  static std::array<std::uint8_t, 16> md5(std::span<const std::uint8_t> bytes);
  static std::array<std::uint8_t, 20> sha1(std::span<const std::uint8_t> bytes);
  static std::array<std::uint8_t, 64> sha512(std::span<const std::uint8_t> bytes);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Two lower-case hexadecimal digits per byte, no separator.
std::string hexString(std::span<const std::uint8_t> bytes);

}  // namespace ns
