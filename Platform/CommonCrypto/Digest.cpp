/*
 * Computes message digests with OpenSSL's EVP interface. A Digest owns one EVP context, which the
 * constructor starts, update() feeds and finish() closes for good. The one-shot functions run that
 * same sequence through digestOf and return fixed-size arrays. A failed OpenSSL call or a call out
 * of order ends the process through fatal(), so callers get no error value to check.
 */
#include "Platform/CommonCrypto/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

#include "Platform/Base/Fatal.h"

namespace ns {

namespace {

// OpenSSL takes size_t lengths, but feeding bounded chunks keeps one call's work small.
constexpr std::size_t chunkSize = 64 * 1024;

const EVP_MD* algorithmMD(Digest::Algorithm algorithm) {
  switch (algorithm) {
    case Digest::Algorithm::md5:
      return EVP_md5();
    case Digest::Algorithm::sha1:
      return EVP_sha1();
    case Digest::Algorithm::sha512:
      return EVP_sha512();
  }
  // Reached only by a value outside the enumeration; fatal() does not return, so no result is
  // needed here.
  fatal("unknown digest algorithm");
}

template <std::size_t N>
std::array<std::uint8_t, N> digestOf(Digest::Algorithm algorithm, std::span<const std::uint8_t> bytes) {
  Digest digest(algorithm);
  digest.update(bytes);
  const auto result = digest.finish();
  std::array<std::uint8_t, N> out{};
  // Checked before the copy, because a longer result would write past the end of out.
  if (result.size() != N) fatal("digest of unexpected length");
  std::copy(result.begin(), result.end(), out.begin());
  return out;
}

}  // namespace

// Defined here so that the header needs no OpenSSL types.
struct Digest::Context {
  EVP_MD_CTX* ctx = nullptr;
  bool finished = false;
};

Digest::Digest(Algorithm algorithm) : context_(std::make_unique<Context>()) {
  context_->ctx = EVP_MD_CTX_new();
  if (!context_->ctx || EVP_DigestInit_ex(context_->ctx, algorithmMD(algorithm), nullptr) != 1)
    fatal("cannot start a message digest");
}

Digest::~Digest() { EVP_MD_CTX_free(context_->ctx); }

void Digest::update(std::span<const std::uint8_t> bytes) {
  if (context_->finished) fatal("Digest::update after finish");
  // Cuts the input into pieces of at most 64 KiB: 100,000 bytes go in as 65,536 and then 34,464.
  // Empty input makes no call and leaves the digest unchanged.
  while (!bytes.empty()) {
    const auto chunk = bytes.first(std::min(bytes.size(), chunkSize));
    if (EVP_DigestUpdate(context_->ctx, chunk.data(), chunk.size()) != 1) fatal("message digest update failed");
    bytes = bytes.subspan(chunk.size());
  }
}

std::size_t Digest::length() const { return static_cast<std::size_t>(EVP_MD_CTX_get_size(context_->ctx)); }

std::vector<std::uint8_t> Digest::finish() {
  if (context_->finished) fatal("Digest::finish called twice");
  context_->finished = true;
  // The buffer has room for the largest digest OpenSSL makes and is then cut to the length
  // reported, such as 20 bytes for SHA-1.
  std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->ctx, out.data(), &length) != 1) fatal("message digest failed");
  out.resize(length);
  return out;
}

std::array<std::uint8_t, 16> Digest::md5(std::span<const std::uint8_t> bytes) {
  return digestOf<16>(Algorithm::md5, bytes);
}

std::array<std::uint8_t, 20> Digest::sha1(std::span<const std::uint8_t> bytes) {
  return digestOf<20>(Algorithm::sha1, bytes);
}

std::array<std::uint8_t, 64> Digest::sha512(std::span<const std::uint8_t> bytes) {
  return digestOf<64>(Algorithm::sha512, bytes);
}

std::string hexString(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // High half first, with leading zeros kept: 0x0A gives "0a".
    text += digits[byte >> 4];
    text += digits[byte & 0xf];
  }
  return text;
}

}  // namespace ns
