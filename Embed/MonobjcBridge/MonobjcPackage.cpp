/*
 * Converts between packed bytes and named assembly images. Parsing moves a bounds-checked cursor
 * from the magic to the last byte and gives up at the first field that does not fit; encoding
 * appends the same fields in the same order. Both directions share one name check and refuse
 * repeated names. Parsed entries own their names but borrow their data, so the input bytes must
 * outlive them.
 */
#include "Embed/MonobjcBridge/MonobjcPackage.h"

#include <cstdint>
#include <limits>
#include <set>

namespace monobjc {
namespace {

bool validName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::optional<uint32_t> u32() {
    const auto raw = take(4);
    if (!raw) return std::nullopt;
    // Bytes are combined by position, so the host's byte order does not matter: 01 02 00 00 gives
    // 513.
    return static_cast<uint32_t>((*raw)[0]) | static_cast<uint32_t>((*raw)[1]) << 8 |
           static_cast<uint32_t>((*raw)[2]) << 16 | static_cast<uint32_t>((*raw)[3]) << 24;
  }

  std::optional<std::span<const unsigned char>> take(size_t length) {
    // Compares with what is left instead of adding to offset_, so a huge length cannot wrap. With
    // 10 bytes and offset_ at 8, a request for 4 fails and offset_ stays at 8.
    if (bytes_.size() - offset_ < length) return std::nullopt;
    const auto part = bytes_.subspan(offset_, length);
    offset_ += length;
    return part;
  }

  bool atEnd() const { return offset_ == bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  size_t offset_ = 0;
};

void appendU32(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

std::optional<std::vector<PackageEntry>> parsePackage(std::span<const unsigned char> bytes) {
  Reader reader(bytes);
  const auto magic = reader.take(kPackageMagic.size());
  if (!magic || std::string_view(reinterpret_cast<const char*>(magic->data()), magic->size()) != kPackageMagic)
    return std::nullopt;
  const auto count = reader.u32();
  if (!count) return std::nullopt;
  std::vector<PackageEntry> entries;
  std::set<std::string, std::less<>> names;
  for (uint32_t index = 0; index < *count; ++index) {
    const auto nameLength = reader.u32();
    if (!nameLength || *nameLength > kMaxNameLength) return std::nullopt;
    const auto name = reader.take(*nameLength);
    if (!name) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(name->data()), name->size());
    // The set stores its own copy of the text, so moving text into the entry below does not
    // disturb the duplicate check.
    if (!validName(text) || !names.insert(text).second) return std::nullopt;
    const auto dataLength = reader.u32();
    if (!dataLength) return std::nullopt;
    const auto data = reader.take(*dataLength);
    if (!data) return std::nullopt;
    entries.push_back({std::move(text), *data});
  }
  if (!reader.atEnd()) return std::nullopt;
  return entries;
}

std::optional<std::vector<unsigned char>> encodePackage(const std::vector<PackageEntry>& entries) {
  std::vector<unsigned char> out(kPackageMagic.begin(), kPackageMagic.end());
  appendU32(out, static_cast<uint32_t>(entries.size()));
  // These views point into the caller's entries, which stay unchanged during the call.
  std::set<std::string_view> names;
  for (const auto& entry : entries) {
    if (!validName(entry.name) || !names.insert(entry.name).second ||
        entry.data.size() > std::numeric_limits<uint32_t>::max())
      return std::nullopt;
    appendU32(out, static_cast<uint32_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    appendU32(out, static_cast<uint32_t>(entry.data.size()));
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  return out;
}

}  // namespace monobjc
