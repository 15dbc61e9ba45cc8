/*
 * Decides whether a runtime value can be a property list and encodes it in the binary format.
 * Checker runs first, and BinaryWriter depends on it: the writer decodes UTF-8 without validation
 * and recurses without a depth limit of its own. The writer then walks the value twice, once to
 * bound the number of objects, which fixes the width of references, and once to append the
 * objects, followed by the offset table and the trailer. All walks recognise arrays and
 * dictionaries by address, so the value must stay alive and unchanged throughout.
 */
#include "Platform/Foundation/PropertyListWriter.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UnicodeText.h"

namespace ns {
namespace {

// The nesting height of a value, or nothing when it holds anything a property list cannot. Shared
// arrays and dictionaries are looked at once, so a value read from a file costs what the file does.
class Checker {
 public:
  // Scalars have height 0 and a container is one higher than its tallest item, so an empty array
  // has 1 and an array holding an empty array has 2. An empty optional means invalid and spreads
  // to every enclosing container.
  std::optional<std::size_t> height(const objc::Value& value) {
    switch (value.kind()) {
      case objc::Kind::boolean:
      case objc::Kind::integer:
      case objc::Kind::unsignedInteger:
      case objc::Kind::real:
      case objc::Kind::data:
      case objc::Kind::date: return 0;
      case objc::Kind::string: return text::isValidUTF8(*value.string()) ? std::optional<std::size_t>(0) : std::nullopt;
      case objc::Kind::array:
      case objc::Kind::dictionary: break;
      default: return std::nullopt;
    }
    const void* identity = value.array() ? static_cast<const void*>(value.array()) : value.dictionary();
    if (const auto it = seen_.find(identity); it != seen_.end()) return it->second;
    // Bounds this function's own recursion. The early return leaves depth_ raised, which does no
    // harm: the failure marks every enclosing container invalid, and an invalid container descends
    // into no further items.
    if (++depth_ > maximumPropertyListDepth) return std::nullopt;
    bool valid = true;
    std::size_t tallest = 0;
    auto include = [&](const objc::Value& item) {
      const auto h = valid ? height(item) : std::nullopt;
      valid = valid && h;
      if (h) tallest = std::max(tallest, *h);
    };
    if (const auto* items = value.array())
      for (const auto& item : *items) include(item);
    if (const auto* entries = value.dictionary())
      for (const auto& [key, item] : *entries) {
        valid = valid && text::isValidUTF8(key);
        include(item);
      }
    const auto result = valid ? std::optional(tallest + 1) : std::nullopt;
    --depth_;
    // Failures are remembered too. The height does not depend on where the container sits, so it
    // holds for every later place it is met.
    seen_.emplace(identity, result);
    return result;
  }

 private:
  std::size_t depth_ = 0;
  std::map<const void*, std::optional<std::size_t>> seen_;
};

// Objects are written in the order they are first met; shared arrays and dictionaries, equal
// texts and keys are written once.
class BinaryWriter {
 public:
  // Offsets are known only once the objects are written, so the table follows them, and the
  // trailer comes last because readers find it from the end. The buffer is moved out, so a writer
  // serves for one call.
  std::string write(const objc::Value& root) {
    out_ = "bplist00";
    const std::uint64_t top = add(root);
    const std::uint64_t tableOffset = out_.size();
    // The table starts after every object, so a width that holds its position holds each offset. A
    // table at 612 gives two-byte offsets.
    const std::uint8_t offsetSize = bytesFor(tableOffset);
    for (const auto offset : offsets_) appendUnsigned(offset, offsetSize);
    out_.append(6, '\0');
    out_.push_back(static_cast<char>(offsetSize));
    out_.push_back(static_cast<char>(refSize_));
    appendUnsigned(offsets_.size(), 8);
    appendUnsigned(top, 8);
    appendUnsigned(tableOffset, 8);
    return std::move(out_);
  }

  // References are embedded in containers as they are written, so their width has to be settled
  // before the first one.
  explicit BinaryWriter(const objc::Value& root) { refSize_ = bytesFor(countObjects(root)); }

 private:
  // The widths must stay powers of two, because appendInteger stores the logarithm of the width.
  static std::uint8_t bytesFor(std::uint64_t n) {
    if (n <= 0xff) return 1;
    if (n <= 0xffff) return 2;
    if (n <= 0xffffffff) return 4;
    return 8;
  }

  // An upper bound of the objects written, enough to size the references.
  std::uint64_t countObjects(const objc::Value& value) {
    const void* identity = value.array() ? static_cast<const void*>(value.array()) : value.dictionary();
    // A container met again adds nothing, which keeps the count from growing with the number of
    // paths. Scalars have no identity and count each time: an array holding the same text twice
    // counts 3, though 2 objects are written.
    if (identity && !counted_.insert(identity).second) return 0;
    std::uint64_t n = 1;
    if (const auto* items = value.array())
      for (const auto& item : *items) n += countObjects(item);
    if (const auto* entries = value.dictionary())
      for (const auto& [key, item] : *entries) n += 1 + countObjects(item);
    return n;
  }

  void appendUnsigned(std::uint64_t n, std::size_t size) {
    // Most significant byte first, as the format requires: 300 in two bytes is 01 2c. Higher bytes
    // that do not fit are dropped, so the caller must pass a sufficient size.
    for (std::size_t i = size; i-- > 0;) out_.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
  }

  // The low four bits hold the length up to 14; the value 15 says that an integer follows with the
  // real length. Fourteen ASCII characters start with 5e, fifteen with 5f 10 0f.
  void appendMarker(std::uint8_t kind, std::uint64_t length) {
    if (length < 0x0f) {
      out_.push_back(static_cast<char>(kind | length));
      return;
    }
    out_.push_back(static_cast<char>(kind | 0x0f));
    appendInteger(length);
  }

  // The low bits of the marker are the base-2 logarithm of the byte count, so 300 becomes 11 01
  // 2c. Eight-byte integers read as signed, so n must not exceed 2^63 - 1.
  void appendInteger(std::uint64_t n) {
    const std::uint8_t size = bytesFor(n);
    out_.push_back(static_cast<char>(0x10 | std::countr_zero(size)));
    appendUnsigned(n, size);
  }

  // Call this directly before appending an object's own bytes, after its contents have been added;
  // otherwise the recorded offset would point at a child.
  std::uint64_t begin() {
    offsets_.push_back(out_.size());
    return offsets_.size() - 1;
  }

  std::uint64_t addText(const std::string& text) {
    // Keys and string values share this table, so a dictionary that maps "a" to "a" stores the
    // text once.
    if (const auto it = texts_.find(text); it != texts_.end()) return it->second;
    const std::uint64_t index = begin();
    texts_.emplace(text, index);
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      appendMarker(0x50, text.size());
      out_ += text;
      return index;
    }
    std::u16string units;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    for (std::int64_t i = 0; i < length;) {
      UChar32 c = 0;
      // This macro decodes without checking and could run past the end of malformed text; the
      // check for valid UTF-8 made beforehand is what permits it.
      U8_NEXT_UNSAFE(s, i, c);
      if (U_IS_BMP(c)) {
        units.push_back(static_cast<char16_t>(c));
      } else {
        // Characters beyond U+FFFF take two units: U+1F600 becomes d83d de00.
        units.push_back(static_cast<char16_t>(U16_LEAD(c)));
        units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
      }
    }
    // The length counts UTF-16 units, not bytes or characters: U+00E9 followed by U+1F600 has
    // length 3 and takes six bytes.
    appendMarker(0x60, units.size());
    for (const char16_t unit : units) appendUnsigned(unit, 2);
    return index;
  }

  std::uint64_t add(const objc::Value& value) {
    switch (value.kind()) {
      case objc::Kind::string: return addText(*value.string());
      case objc::Kind::array: {
        const void* identity = value.array();
        if (const auto it = containers_.find(identity); it != containers_.end()) return it->second;
        std::vector<std::uint64_t> refs;
        // Items go first, since this array needs their indices and their bytes must not land in
        // the middle of its own.
        for (const auto& item : *value.array()) refs.push_back(add(item));
        const std::uint64_t index = begin();
        appendMarker(0xa0, refs.size());
        for (const auto ref : refs) appendUnsigned(ref, refSize_);
        containers_.emplace(identity, index);
        return index;
      }
      case objc::Kind::dictionary: {
        const void* identity = value.dictionary();
        if (const auto it = containers_.find(identity); it != containers_.end()) return it->second;
        std::vector<std::uint64_t> keys, refs;
        for (const auto& [key, item] : *value.dictionary()) {
          keys.push_back(addText(key));
          refs.push_back(add(item));
        }
        const std::uint64_t index = begin();
        appendMarker(0xd0, keys.size());
        // All key references come before all value references; a reader pairs them by position, so
        // both lists must keep the same order.
        for (const auto ref : keys) appendUnsigned(ref, refSize_);
        for (const auto ref : refs) appendUnsigned(ref, refSize_);
        containers_.emplace(identity, index);
        return index;
      }
      default: break;
    }
    const std::uint64_t index = begin();
    switch (value.kind()) {
      case objc::Kind::boolean: out_.push_back(value.boolValue() ? '\x09' : '\x08'); break;
      case objc::Kind::integer: {
        const std::int64_t n = value.int64Value();
        // Shorter integers read as unsigned, so -7 in one byte would come back as 249. Negative
        // numbers therefore take the full eight bytes in two's complement.
        if (n < 0) {
          out_.push_back('\x13');
          appendUnsigned(static_cast<std::uint64_t>(n), 8);
        } else {
          appendInteger(static_cast<std::uint64_t>(n));
        }
        break;
      }
      case objc::Kind::unsignedInteger: {
        const std::uint64_t n = value.uint64Value();
        // Above 2^63 - 1 an eight-byte integer would read as negative. Marker 14 announces sixteen
        // bytes instead, of which the upper eight are zero.
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          appendInteger(n);
        } else {
          out_.push_back('\x14');
          appendUnsigned(0, 8);
          appendUnsigned(n, 8);
        }
        break;
      }
      case objc::Kind::real:
        out_.push_back('\x23');
        // Copying the bits keeps NaN and negative zero as they are.
        appendUnsigned(std::bit_cast<std::uint64_t>(value.doubleValue()), 8);
        break;
      case objc::Kind::date:
        out_.push_back('\x33');
        // The format counts dates from the same reference date, the start of 2001 in UTC, so no
        // conversion rounds the value.
        appendUnsigned(std::bit_cast<std::uint64_t>(value.date()->timeIntervalSinceReferenceDate()), 8);
        break;
      case objc::Kind::data:
        appendMarker(0x40, value.data()->size());
        out_.append(reinterpret_cast<const char*>(value.data()->data()), value.data()->size());
        break;
      default: break;
    }
    return index;
  }

  std::string out_;
  std::uint8_t refSize_ = 1;
  // Start of each object in out_; the position in this vector is the object's index, which
  // references use.
  std::vector<std::uint64_t> offsets_;
  std::map<std::string, std::uint64_t, std::less<>> texts_;
  std::map<const void*, std::uint64_t> containers_;
  std::set<const void*> counted_;
};

}  // namespace

bool isPropertyList(const objc::Value& value) {
  const auto height = Checker().height(value);
  // The limit inside height() misses depth that comes from a remembered container. If one of
  // height 300 is met first near the top and again beneath 400 arrays, the walk never passes depth
  // 512, yet the total is 700.
  return height && *height <= maximumPropertyListDepth;
}

Result<std::string> writeBinaryPropertyList(const objc::Value& value) {
  if (!isPropertyList(value))
    return failure(Error::make("NSCocoaErrorDomain", 3851, {{LocalizedDescriptionKey, "The value is not a property list."}}));
  return BinaryWriter(value).write(value);
}

}  // namespace ns
