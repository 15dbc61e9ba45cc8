/*
 * Turns property-list bytes into values, choosing the reader by how the bytes begin. Binary input
 * goes to BinaryReader alone; the rest is tried as XML, through the plist library, and then as
 * old-style text. Each reader reports failure as an empty optional, which readPropertyList turns
 * into one corrupt-data error. XML is measured for nesting before the library sees it, and its
 * dates pass through BinaryReader as well, to keep their full precision.
 */
#include "Platform/Foundation/PropertyList.h"

#include "Platform/Foundation/OldStylePropertyList.h"

#include <fmt/format.h>
#include <plist/plist.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/UnicodeText.h"

namespace ns {
namespace {

ErrorRef corruptError() {
  return Error::make(CocoaErrorDomain, PropertyListReadCorruptError,
                     {{LocalizedDescriptionKey, "The data couldn\u2019t be read because it isn\u2019t in the correct format."}});
}

// The binary form, read with every offset, count and reference checked against the input. Each
// object is converted once, so shared references cost nothing and a cycle is refused.
class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<objc::Value> read() {
    constexpr std::size_t header = 8, trailer = 32;
    // The shortest input accepted has 41 bytes: the header, the trailer and one byte between them.
    if (bytes_.size() < header + trailer + 1) return std::nullopt;
    const std::size_t end = bytes_.size() - trailer;
    // Within the trailer, byte 6 is the width of an offset and byte 7 the width of a reference,
    // followed by the object count, the top object's index and the start of the offset table, 8
    // bytes each.
    offsetSize_ = byte(end + 6);
    refSize_ = byte(end + 7);
    const std::uint64_t count = unsignedAt(end + 8, 8);
    const std::uint64_t top = unsignedAt(end + 16, 8);
    tableOffset_ = unsignedAt(end + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return std::nullopt;
    if (tableOffset_ < header || tableOffset_ > end || count == 0 || top >= count) return std::nullopt;
    // Dividing avoids the overflow that count * offsetSize_ could have, and needs the zero check
    // above. It also ties the allocations below to the input size: a 100-byte table of 2-byte
    // offsets allows at most 50 objects.
    if (count > (end - tableOffset_) / offsetSize_) return std::nullopt;
    objectCount_ = count;
    converted_.resize(count);
    state_.resize(count, State::unread);
    return object(top, 0);
  }

 private:
  // An object is "reading" while its own contents are being converted, so meeting it again in that
  // state means it contains itself. A failed object stays in that state, and its failure ends the
  // whole read.
  enum class State : std::uint8_t { unread, reading, done };

  std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

  // Big-endian, at most 8 bytes. There is no bounds check here, so callers must have checked the
  // range.
  std::uint64_t unsignedAt(std::size_t at, std::size_t size) const {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < size; ++i) n = (n << 8) | byte(at + i);
    return n;
  }

  // The bytes [at, at + size) lie before the offset table.
  bool fits(std::uint64_t at, std::uint64_t size) const { return at <= tableOffset_ && size <= tableOffset_ - at; }

  std::optional<objc::Value> object(std::uint64_t index, std::size_t depth) {
    if (index >= objectCount_) return std::nullopt;
    if (state_[index] == State::done) return converted_[index];
    if (state_[index] == State::reading) return std::nullopt;
    state_[index] = State::reading;
    const std::uint64_t at = unsignedAt(tableOffset_ + index * offsetSize_, offsetSize_);
    // Offsets into the header or the table are refused, which also makes the marker byte that
    // parse reads first a valid position.
    auto value = at >= 8 && at < tableOffset_ ? parse(at, depth) : std::nullopt;
    if (!value) return std::nullopt;
    state_[index] = State::done;
    converted_[index] = *value;
    return value;
  }

  // The length in a marker's low nibble, or in the integer that follows it.
  std::optional<std::uint64_t> length(std::uint64_t& at, std::uint8_t marker) const {
    // Nibbles 0 to 14 are the length itself; 15 says an integer object follows. After marker 0x5f,
    // the bytes 0x10 0x14 give a 1-byte integer, length 20, and at moves on by 2 to the contents.
    if ((marker & 0x0f) != 0x0f) return marker & 0x0f;
    if (!fits(at, 1) || (byte(at) & 0xf0) != 0x10 || (byte(at) & 0x0f) > 3) return std::nullopt;
    const std::size_t size = std::size_t{1} << (byte(at) & 0x0f);
    if (!fits(at + 1, size)) return std::nullopt;
    const std::uint64_t n = unsignedAt(at + 1, size);
    at += 1 + size;
    return n;
  }

  std::optional<objc::Value> parse(std::uint64_t at, std::size_t depth) {
    // The high nibble selects the type; the low one holds a length, a size code or, for Booleans,
    // the value.
    const std::uint8_t marker = byte(at++);
    const std::uint8_t low = marker & 0x0f;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08 || marker == 0x09) return objc::Value(marker == 0x09);
        return std::nullopt;
      case 0x1: return integer(at, low);
      case 0x2: {
        // The size code is a power of two: 2 means a 4-byte float, 3 an 8-byte double.
        if (low == 2 && fits(at, 4)) return objc::Value(double(std::bit_cast<float>(std::uint32_t(unsignedAt(at, 4)))));
        if (low == 3 && fits(at, 8)) return objc::Value(std::bit_cast<double>(unsignedAt(at, 8)));
        return std::nullopt;
      }
      case 0x3:
        if (marker != 0x33 || !fits(at, 8)) return std::nullopt;
        return objc::Value(Date(std::bit_cast<double>(unsignedAt(at, 8))));
      case 0x4: {
        const auto n = length(at, marker);
        if (!n || !fits(at, *n)) return std::nullopt;
        return objc::Value(Data(bytes_.data() + at, *n));
      }
      case 0x5: {
        const auto n = length(at, marker);
        if (!n || !fits(at, *n)) return std::nullopt;
        const auto text = bytes_.substr(at, *n);
        // This form holds ASCII only; other text is stored as UTF-16 under marker 0x6.
        for (const char c : text)
          if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        return objc::Value(std::string(text));
      }
      case 0x6: {
        const auto n = length(at, marker);
        // The count is compared with half the table offset first, so that doubling it cannot
        // overflow.
        if (!n || *n > tableOffset_ / 2 || !fits(at, *n * 2)) return std::nullopt;
        return utf16(at, *n);
      }
      case 0xA: {
        const auto n = length(at, marker);
        // The top object has depth 0, so containers may nest up to the limit, and a scalar may
        // still sit inside the innermost one. The count is bounded before the multiplication and
        // before reserve uses it.
        if (!n || depth >= maximumPropertyListDepth || *n > tableOffset_ / refSize_ || !fits(at, *n * refSize_))
          return std::nullopt;
        objc::Array items;
        items.reserve(*n);
        for (std::uint64_t i = 0; i < *n; ++i) {
          auto item = object(unsignedAt(at + i * refSize_, refSize_), depth + 1);
          if (!item) return std::nullopt;
          items.push_back(std::move(*item));
        }
        return objc::Value(std::move(items));
      }
      case 0xD: {
        const auto n = length(at, marker);
        if (!n || depth >= maximumPropertyListDepth || *n > tableOffset_ / (2 * refSize_) || !fits(at, *n * 2 * refSize_))
          return std::nullopt;
        objc::Dictionary entries;
        // All key references come first, then all value references. With 3 entries and 1-byte
        // references, the key at position 1 has its value at position 4. Keys must be strings, and
        // a repeated key takes the later value.
        for (std::uint64_t i = 0; i < *n; ++i) {
          const auto key = object(unsignedAt(at + i * refSize_, refSize_), depth + 1);
          if (!key || !key->string()) return std::nullopt;
          auto item = object(unsignedAt(at + (*n + i) * refSize_, refSize_), depth + 1);
          if (!item) return std::nullopt;
          entries.insert_or_assign(*key->string(), std::move(*item));
        }
        return objc::Value(std::move(entries));
      }
      default: return std::nullopt;
    }
  }

  // 1, 2 and 4 bytes are unsigned, 8 bytes signed; 16 bytes hold what does not fit a signed 64-bit integer.
  std::optional<objc::Value> integer(std::uint64_t at, std::uint8_t sizeCode) const {
    if (sizeCode > 4) return std::nullopt;
    const std::size_t size = std::size_t{1} << sizeCode;
    if (!fits(at, size)) return std::nullopt;
    // Shorter integers have no sign, so the single byte 0xff is 255, and all of them fit a signed
    // 64-bit value.
    if (size < 8) return objc::Value(static_cast<std::int64_t>(unsignedAt(at, size)));
    if (size == 8) return objc::Value(static_cast<std::int64_t>(unsignedAt(at, 8)));
    const std::uint64_t high = unsignedAt(at, 8), low = unsignedAt(at + 8, 8);
    // A zero upper half means a non-negative number, kept unsigned only from 2^63 upwards. An
    // upper half of all ones is accepted only as the sign extension of a negative lower half, so
    // sixteen 0xff bytes read as -1.
    if (high == 0) {
      if (low <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return objc::Value(static_cast<std::int64_t>(low));
      return objc::Value(low);
    }
    if (high == ~std::uint64_t{0} && static_cast<std::int64_t>(low) < 0) return objc::Value(static_cast<std::int64_t>(low));
    return std::nullopt;
  }

  // Big-endian UTF-16; an unpaired surrogate makes the text unreadable.
  std::optional<objc::Value> utf16(std::uint64_t at, std::uint64_t units) const {
    std::string text;
    text.reserve(units);
    for (std::uint64_t i = 0; i < units;) {
      UChar32 c = static_cast<UChar32>(unsignedAt(at + 2 * i++, 2));
      // A lead and trail unit join into one character: D83D DE00 becomes U+1F600. The index passes
      // the second unit only when it is used, and i < units keeps the look-ahead inside the text.
      if (U16_IS_LEAD(c) && i < units && U16_IS_TRAIL(unsignedAt(at + 2 * i, 2)))
        c = U16_GET_SUPPLEMENTARY(c, static_cast<UChar32>(unsignedAt(at + 2 * i++, 2)));
      else if (U16_IS_SURROGATE(c))
        return std::nullopt;
      std::uint8_t buffer[4];
      std::int32_t n = 0;
      // The macro does not check the buffer, but no code point needs more than 4 bytes in UTF-8.
      U8_APPEND_UNSAFE(buffer, n, c);
      text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return objc::Value(std::move(text));
  }

  std::string_view bytes_;
  std::uint8_t offsetSize_ = 0, refSize_ = 0;
  std::uint64_t tableOffset_ = 0, objectCount_ = 0;
  std::vector<objc::Value> converted_;
  std::vector<State> state_;
};

// Nesting depth of the XML elements, counted before the library parses (and later frees) the tree
// recursively; NUL bytes are not XML and would trip the library's string accessors.
bool xmlWithinLimits(std::string_view xml) {
  if (xml.find('\0') != std::string_view::npos) return false;
  std::size_t depth = 0;
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const auto rest = xml.substr(at);
    std::string_view close = ">";
    if (rest.starts_with("<!--"))
      close = "-->";
    else if (rest.starts_with("<![CDATA["))
      close = "]]>";
    // Comments, CDATA, processing instructions and declarations are jumped over whole, so a '<'
    // inside a comment or CDATA section does not count as an element.
    if (close != ">" || rest.starts_with("<?") || rest.starts_with("<!")) {
      const auto stop = xml.find(close, at + 2);
      if (stop == std::string_view::npos) return false;
      at = stop + close.size();
      continue;
    }
    std::size_t stop = at + 1;
    char quote = 0;
    // quote holds the open quotation mark, or 0 outside one, so a '>' inside an attribute value
    // does not end the tag.
    for (; stop < xml.size() && (quote || xml[stop] != '>'); ++stop)
      if (quote ? xml[stop] == quote : xml[stop] == '"' || xml[stop] == '\'') quote = quote ? 0 : xml[stop];
    if (stop == xml.size()) return false;
    if (rest.starts_with("</")) {
      if (depth > 0) --depth;
    } else if (xml[stop - 1] != '/' && ++depth > maximumPropertyListDepth + 1) {
      return false;
    }
    at = stop + 1;
  }
  return true;
}

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};

// The library's tree, read only through accessors that report rather than assert.
std::optional<objc::Value> convert(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return objc::Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t n = 0;
      plist_get_uint_val(node, &n);
      // The library keeps signed integers as their 64-bit pattern.
      return objc::Value(static_cast<int64_t>(n));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return objc::Value(d);
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      // The explicit length is used instead of searching for a terminator, and text that is not
      // valid UTF-8 is refused.
      if (!s) return std::nullopt;
      std::string text(s, static_cast<std::size_t>(length));
      if (!text::isValidUTF8(text)) return std::nullopt;
      return objc::Value(std::move(text));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      return objc::Value(Data(bytes, bytes ? static_cast<std::size_t>(length) : 0));
    }
    case PLIST_DATE: {
      // The library's accessor cuts dates to 32-bit seconds; its binary form keeps the double.
      char* bytes = nullptr;
      uint32_t length = 0;
      // The date is written as a small binary list of its own with the date as top object, which
      // BinaryReader then reads back as a double.
      plist_to_bin(node, &bytes, &length);
      if (!bytes) return std::nullopt;
      const std::unique_ptr<char, decltype(&plist_to_bin_free)> owned(bytes, &plist_to_bin_free);
      auto date = BinaryReader(std::string_view(bytes, length)).read();
      if (!date || !date->date()) return std::nullopt;
      return date;
    }
    case PLIST_ARRAY: {
      objc::Array items;
      const uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) {
        auto item = convert(plist_array_get_item(node, i));
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
      }
      return objc::Value(std::move(items));
    }
    case PLIST_DICT: {
      objc::Dictionary entries;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      // The library allocates the iterator and each key for the caller to free; the owners do so
      // on the early returns too.
      const std::unique_ptr<void, decltype(&std::free)> iterator(it, &std::free);
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        // A null key marks the end of the dictionary.
        if (!key) break;
        const std::unique_ptr<char, decltype(&std::free)> ownedKey(key, &std::free);
        auto item = convert(value);
        if (!item || !text::isValidUTF8(key)) return std::nullopt;
        entries.insert_or_assign(key, std::move(*item));
      }
      return objc::Value(std::move(entries));
    }
    default: return std::nullopt;
  }
}

std::optional<objc::Value> readXML(std::string_view bytes) {
  // The library takes a 32-bit length, so larger input is refused before the cast could cut it.
  // The nesting check must also come before the parse.
  if (bytes.size() > std::numeric_limits<uint32_t>::max() || !xmlWithinLimits(bytes)) return std::nullopt;
  plist_t root = nullptr;
  plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return std::nullopt;
  const std::unique_ptr<void, PlistDeleter> owner(root);
  return convert(root);
}

}  // namespace

Result<objc::Value> readPropertyList(std::string_view bytes) {
  // A damaged binary list is not retried as text; the prefix settles its form.
  auto value = bytes.starts_with("bplist0") ? BinaryReader(bytes).read() : readXML(bytes);
  // Neither XML nor binary: the old-style text, as the platform's reader accepts it too.
  if (!value && !bytes.starts_with("bplist0")) value = readOldStylePropertyList(bytes);
  if (!value) return failure(corruptError());
  return std::move(*value);
}

Result<objc::Value> readPropertyListFile(const std::filesystem::path& path) {
  const auto contents = readFileContents(path);
  // A failed file read keeps its own error; only contents that no reader accepts give the
  // corrupt-data error.
  if (!contents) return failure(contents.error());
  return readPropertyList(*contents);
}

}  // namespace ns
