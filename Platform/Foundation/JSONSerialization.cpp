/*
 * Turns JSON bytes into runtime values. The encoding is detected first, and text that is not UTF-8
 * is converted, so the parser sees a single form. The parser then reports each element to a
 * builder, which assembles containers on a stack and stops at the nesting limit. Failures become
 * read errors with a detail text and an index, and a root that is neither array nor dictionary is
 * refused.
 */
#include "Platform/Foundation/JSONSerialization.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/StringEncoding.h"

namespace ns {
namespace {

constexpr StringEncoding utf32BigEndian = 0x98000100;
constexpr StringEncoding utf32LittleEndian = 0x9c000100;

// The index counts from 0 in the text handed to the parser, after any byte-order mark and
// conversion. Failures without a known place use 0.
ErrorRef readError(std::size_t index, std::string detail) {
  return Error::make(CocoaErrorDomain, PropertyListReadCorruptError,
                     {{LocalizedDescriptionKey, "The data couldn\u2019t be read because it isn\u2019t in the correct format."},
                      {JSONSerialization::debugDescriptionKey, std::move(detail)},
                      {JSONSerialization::errorIndexKey, static_cast<std::int64_t>(index)}});
}

// markLength is the number of leading bytes to skip, 0 when the encoding was inferred without a
// mark.
struct Encoded {
  StringEncoding encoding;
  std::size_t markLength;
};

// The encoding by the byte-order mark, else by where the zero bytes of the first two characters lie
// (a JSON text starts with two ASCII characters).
Encoded detectEncoding(std::span<const std::uint8_t> b) {
  const auto starts = [&](std::initializer_list<std::uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
  };
  if (starts({0xEF, 0xBB, 0xBF})) return {UTF8StringEncoding, 3};
  // The four-byte marks must be tried before the two-byte ones: FF FE 00 00 also begins with the
  // UTF-16 mark FF FE.
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return {utf32BigEndian, 4};
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return {utf32LittleEndian, 4};
  if (starts({0xFE, 0xFF})) return {UTF16BigEndianStringEncoding, 2};
  if (starts({0xFF, 0xFE})) return {UTF16LittleEndianStringEncoding, 2};
  // The four-byte patterns come first here too. An opening bracket is 5B 00 00 00 in little-endian
  // UTF-32, which would also pass the two-byte test below.
  if (b.size() >= 4) {
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0) return {utf32BigEndian, 0};
    if (b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) return {utf32LittleEndian, 0};
  }
  if (b.size() >= 2) {
    if (b[0] == 0 && b[1] != 0) return {UTF16BigEndianStringEncoding, 0};
    if (b[0] != 0 && b[1] == 0) return {UTF16LittleEndianStringEncoding, 0};
  }
  // Empty input and single bytes end up here as well and are left to the parser to judge.
  return {UTF8StringEncoding, 0};
}

// Where an array or object opens past the nesting limit, in a text valid up to that point.
std::optional<std::size_t> depthExceededAt(std::string_view text) {
  // Runs only after the builder has hit the limit, to find the place, since the builder's
  // callbacks for opening containers carry no position.
  std::size_t depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Brackets inside strings do not nest. The escaped flag covers one character, so an escaped
    // quote does not end the string, while the quote after an escaped backslash does.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Depth is raised before the comparison, so the first container beyond the limit is
      // reported, the same one that open() refuses.
      if (++depth > maximumJSONDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// Builds runtime values as the parser reports them, containers on an explicit stack.
class ValueBuilder {
 public:
  using json = nlohmann::json;

  bool null() { return add(objc::Value(Null::null())); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(json::number_integer_t value) { return add(static_cast<std::int64_t>(value)); }
  bool number_unsigned(json::number_unsigned_t value) {
    // The parser reports non-negative integers as unsigned. Values up to 9223372036854775807
    // become signed, so ordinary numbers have one type whatever their sign; 9223372036854775808
    // and above stay unsigned.
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return add(static_cast<std::int64_t>(value));
    return add(static_cast<std::uint64_t>(value));
  }
  bool number_float(json::number_float_t value, const json::string_t&) { return add(static_cast<double>(value)); }
  bool string(json::string_t& value) { return add(std::move(value)); }
  // JSON text has no binary values; this exists because the parser's interface requires it.
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(true); }
  bool key(json::string_t& key) {
    // The key waits in the open object until its value is complete, even while nested containers
    // are built above it on the stack.
    stack_.back().key = std::move(key);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    std::string reason = error.what();
    // The parser's own text after its "[json.exception…] " tag.
    if (const auto tag = reason.find("] "); reason.starts_with("[json.exception") && tag != std::string::npos)
      reason.erase(0, tag + 2);
    // The parser counts the characters read, including the offending one. In [1,x] it reports 4,
    // which becomes index 3. The test keeps 0 from wrapping around.
    errorPosition_ = position > 0 ? position - 1 : 0;
    errorReason_ = std::move(reason);
    // Returning false ends the parse, and the stored position and reason are read afterwards.
    return false;
  }

  bool depthExceeded() const { return depthExceeded_; }
  const std::optional<std::size_t>& errorPosition() const { return errorPosition_; }
  const std::string& errorReason() const { return errorReason_; }
  // Moves the result out, so it is to be called once, after a successful parse.
  objc::Value takeRoot() { return std::move(root_); }

 private:
  struct Container {
    bool isObject;
    objc::Array array;
    objc::Dictionary dictionary;
    std::string key;
  };

  bool open(bool isObject) {
    // Checked before pushing, so exactly maximumJSONDepth containers may be open at once. The flag
    // tells this stop apart from a syntax error, as both make the parse return false.
    if (stack_.size() >= maximumJSONDepth) {
      depthExceeded_ = true;
      return false;
    }
    stack_.push_back({isObject, {}, {}, {}});
    return true;
  }

  bool close() {
    // The finished container leaves the stack before add runs, so it lands in its parent, or
    // becomes the root when nothing is left.
    Container top = std::move(stack_.back());
    stack_.pop_back();
    return top.isObject ? add(objc::Value(std::move(top.dictionary))) : add(objc::Value(std::move(top.array)));
  }

  bool add(objc::Value value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Container& top = stack_.back();
    // A repeated key replaces the earlier value: {"a":1,"a":2} keeps 2.
    if (top.isObject)
      top.dictionary.insert_or_assign(std::move(top.key), std::move(value));
    else
      top.array.push_back(std::move(value));
    return true;
  }

  std::vector<Container> stack_;
  objc::Value root_;
  bool depthExceeded_ = false;
  std::optional<std::size_t> errorPosition_;
  std::string errorReason_;
};

Result<objc::Value> parseUTF8(std::string_view text) {
  ValueBuilder builder;
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& error) {
    return failure(readError(0, error.what()));
  } catch (const std::bad_alloc&) {
    return failure(readError(0, "The JSON text is too large to read."));
  }
  // Tested before the general failure, because a stop at the limit goes through no parse_error
  // call and leaves no position or reason.
  if (builder.depthExceeded()) {
    const std::size_t at = depthExceededAt(text).value_or(0);
    return failure(readError(at, fmt::format("Too many nested arrays or dictionaries around character {}.", at)));
  }
  if (!parsed) {
    const std::size_t at = builder.errorPosition().value_or(0);
    return failure(readError(at, fmt::format("Invalid value around character {}: {}", at, builder.errorReason())));
  }
  objc::Value root = builder.takeRoot();
  // A lone value such as 3 parses without error but is not accepted as a document.
  if (!root.array() && !root.dictionary())
    return failure(readError(0, "JSON text did not start with array or object and option to allow fragments not set."));
  return root;
}

}  // namespace

Result<objc::Value> JSONSerialization::JSONObjectWithData(std::string_view bytes) {
  const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const Encoded detected = detectEncoding(raw);
  // The mark is dropped here, so neither the decoder nor the parser sees it.
  const auto body = raw.subspan(detected.markLength);
  if (detected.encoding == UTF8StringEncoding)
    return parseUTF8(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  // Converted text lives in this local until the parse is over, as parseUTF8 receives only a view
  // of it.
  const auto text = decodeString(body, detected.encoding);
  if (!text) return failure(readError(0, "Unable to convert data to a string using the detected encoding."));
  return parseUTF8(*text);
}

Result<objc::Value> JSONSerialization::JSONObjectWithData(const Data& data) {
  return JSONObjectWithData(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace ns
