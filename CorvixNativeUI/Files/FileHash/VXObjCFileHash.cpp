/*
 * Computes MD5, SHA-1 and SHA-512 digests of regular files as hexadecimal text without loading a
 * file whole. Each named method picks an algorithm and its digest length, and hashWith wraps the
 * matching functions and a state on its own stack into a context. hashOfFileAtPath opens the file
 * and drives that context in a fixed order: initialize once, update for each chunk read, finalize
 * once.
 */
#include "CorvixNativeUI/Files/FileHash/VXObjCFileHash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>

#include "Platform/CommonCrypto/Digest.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXObjCFileHash,
         .classMethods = {
              {"md5HashOfFileAtPath:", &VXObjCFileHash::md5HashOfFileAtPath},
              {"sha1HashOfFileAtPath:", &VXObjCFileHash::sha1HashOfFileAtPath},
              {"sha512HashOfFileAtPath:", &VXObjCFileHash::sha512HashOfFileAtPath},
          });

namespace {

constexpr std::size_t chunkSize = 4096;
// Size of the output buffer below, so it also bounds the digestLength that a caller's own context
// may ask for.
constexpr std::size_t maximumDigestLength = 64;

// The state lives in the caller's storage; the algorithm is fixed per instantiation.
template <ns::Digest::Algorithm algorithm>
struct DigestFunctions {
  // Placement new builds the digest in raw bytes, so finalize has to run its destructor by hand.
  static void initialize(void* state) { ::new (state) ns::Digest(algorithm); }
  static void update(void* state, const std::uint8_t* bytes, std::uint32_t length) {
    static_cast<ns::Digest*>(state)->update({bytes, length});
  }
  static void finalize(std::uint8_t* output, void* state) {
    auto* digest = static_cast<ns::Digest*>(state);
    const auto bytes = digest->finish();
    std::copy(bytes.begin(), bytes.end(), output);
    digest->~Digest();
  }
};

template <ns::Digest::Algorithm algorithm>
std::optional<std::string> hashWith(const std::string& path, std::uint64_t length) {
  // Raw bytes until initialize runs; when the file cannot be opened, no digest was built and none
  // needs destroying.
  alignas(ns::Digest) std::array<std::byte, sizeof(ns::Digest)> state;
  using Functions = DigestFunctions<algorithm>;
  const _VXObjCFileHashComputationContext context{&Functions::initialize, &Functions::update, &Functions::finalize,
                                                  length, state.data()};
  return VXObjCFileHash::hashOfFileAtPath(path, context);
}

// Opens the file for reading without waiting on a FIFO; only regular files qualify, so that a
// device cannot be read without end.
int openReadable(const std::string& path) {
  // c_str() ends at the first NUL, so such a path would open a different, shorter name.
  if (path.empty() || path.find('\0') != std::string::npos) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  // The check is on the open descriptor, so the file examined is the file read even if the path
  // changes meanwhile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::optional<std::string> VXObjCFileHash::hashOfFileAtPath(const std::string& path,
                                                            const _VXObjCFileHashComputationContext& context) {
  if (context.digestLength > maximumDigestLength) return std::nullopt;
  const int fd = openReadable(path);
  if (fd < 0) return std::nullopt;
  context.initialize(context.state);
  std::array<std::uint8_t, chunkSize> buffer;
  bool failed = false;
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      failed = true;
      break;
    }
    // End of file. An empty file arrives here without an update and gets the digest of no bytes.
    if (count == 0) break;
    context.update(context.state, buffer.data(), static_cast<std::uint32_t>(count));
  }
  std::array<std::uint8_t, maximumDigestLength> digest{};
  // Runs after a failed read too, because finalize is what destroys the state; the digest is then
  // dropped.
  context.finalize(digest.data(), context.state);
  ::close(fd);
  if (failed) return std::nullopt;
  // Two characters a byte: the 20 bytes of SHA-1 give 40.
  return ns::hexString(std::span(digest.data(), static_cast<std::size_t>(context.digestLength)));
}

std::optional<std::string> VXObjCFileHash::md5HashOfFileAtPath(const std::string& path) {
  return hashWith<ns::Digest::Algorithm::md5>(path, 16);
}

std::optional<std::string> VXObjCFileHash::sha1HashOfFileAtPath(const std::string& path) {
  return hashWith<ns::Digest::Algorithm::sha1>(path, 20);
}

std::optional<std::string> VXObjCFileHash::sha512HashOfFileAtPath(const std::string& path) {
  return hashWith<ns::Digest::Algorithm::sha512>(path, 64);
}
