/*
 * Writes property list values as old-style text and reads such text back. The writer walks the
 * value recursively, adding to one string; the reader is a recursive-descent parser over one view
 * of the text. Reading yields only dictionaries, arrays, data and strings, so a number that was
 * written comes back as a string. The category registrations make the writer the "description" of
 * arrays and dictionaries.
 */
#include "Platform/Foundation/OldStylePropertyList.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Shared by both directions: the writer leaves text unquoted when it has only these characters,
// and the reader ends a bare word at the first other one. Bytes from 0x80 up are not among them,
// so text beyond ASCII is quoted.
bool bareCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '$' ||
         c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

std::string quoted(const std::string& text) {
  // Empty text needs its quotes, or nothing at all would stand in its place.
  if (!text.empty() && std::ranges::all_of(text, bareCharacter)) return text;
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        // Three octal digits in every case, because the reader takes up to three: byte 1 followed
        // by the character 7 is written \0017 and does not run together.
        if (static_cast<unsigned char>(c) < 0x20)
          out += fmt::format("\\{:03o}", static_cast<unsigned char>(c));
        else
          out.push_back(c);
    }
  }
  return out + "\"";
}

// Appends the value to the output. The opening bracket goes wherever the text stands, after "key =
// " for instance; depth sets only the lines that follow: at depth 1 items are indented by 8 spaces
// and the closing bracket by 4.
void write(std::string& out, const objc::Value& value, int depth) {
  const std::string indent(static_cast<std::size_t>(depth + 1) * 4, ' ');
  const std::string closing(static_cast<std::size_t>(depth) * 4, ' ');
  if (value.array() && value.array()->empty()) {
    out += "()";
  } else if (value.dictionary() && value.dictionary()->empty()) {
    out += "{}";
  } else if (const auto* array = value.array()) {
    out += "(\n";
    for (std::size_t i = 0; i < array->size(); ++i) {
      out += indent;
      write(out, (*array)[i], depth + 1);
      // Commas stand between array items only, whereas each dictionary entry ends in a semicolon,
      // the last one too.
      out += i + 1 < array->size() ? ",\n" : "\n";
    }
    out += closing + ")";
  } else if (const auto* dictionary = value.dictionary()) {
    out += "{\n";
    for (const auto& [key, item] : *dictionary) {
      out += indent + quoted(key) + " = ";
      write(out, item, depth + 1);
      out += ";\n";
    }
    out += closing + "}";
  } else if (const auto* data = value.data()) {
    out += "<";
    for (const auto byte : data->bytes()) out += fmt::format("{:02x}", byte);
    out += ">";
  } else if (const auto* text = value.string()) {
    out += quoted(*text);
  } else {
    // Kinds without a notation of their own, such as numbers, are written as their description,
    // quoted if need be.
    out += quoted(objc::description(value));
  }
}

// Parses one document. The position only moves forward, and a step that fails returns nothing,
// which its callers pass up without trying another reading. The text is only viewed and must
// outlive the reader; the values returned own their contents.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<objc::Value> document() {
    auto value = parse(0);
    if (!value) return std::nullopt;
    skip();
    // Text left over after the value, such as the b in "a b", refuses the whole document.
    if (position_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // White space and both kinds of comment.
  void skip() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++position_;
      } else if (text_.substr(position_).starts_with("//")) {
        const auto end = text_.find('\n', position_);
        // Stops on the line break itself, which the next round skips as white space.
        position_ = end == std::string_view::npos ? text_.size() : end;
      } else if (text_.substr(position_).starts_with("/*")) {
        const auto end = text_.find("*/", position_ + 2);
        if (end == std::string_view::npos) {
          failed_ = true;
          position_ = text_.size();
        } else {
          position_ = end + 2;
        }
      } else {
        return;
      }
    }
  }

  // Skips blanks and consumes the character only if it comes next. On a mismatch the character
  // stays, so a caller can try another one.
  bool take(char c) {
    skip();
    if (position_ < text_.size() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }

  std::optional<objc::Value> parse(std::size_t depth) {
    skip();
    if (failed_ || position_ >= text_.size()) return std::nullopt;
    const char c = text_[position_];
    if (c == '{' || c == '(') {
      // Bounds the recursion, so deeply nested input cannot exhaust the stack. The outermost
      // container has depth 0, which allows exactly the maximum number of levels.
      if (depth >= maximumPropertyListDepth) return std::nullopt;
      ++position_;
      return c == '{' ? dictionary(depth) : array(depth);
    }
    if (c == '<') return data();
    if (auto text = string()) return objc::Value(std::move(*text));
    return std::nullopt;
  }

  std::optional<objc::Value> dictionary(std::size_t depth) {
    objc::Dictionary items;
    // Every entry must end in a semicolon: "{a = 1;}" is read and "{a = 1}" is refused. At the end
    // of the text the key is missing, which ends the loop.
    while (!take('}')) {
      // string() does not skip blanks itself, hence the skip before it.
      auto key = (skip(), string());
      if (!key || !take('=')) return std::nullopt;
      auto item = parse(depth + 1);
      if (!item || !take(';')) return std::nullopt;
      // A repeated key keeps its last value.
      items.insert_or_assign(std::move(*key), std::move(*item));
    }
    return objc::Value(std::move(items));
  }

  std::optional<objc::Value> array(std::size_t depth) {
    objc::Array items;
    if (take(')')) return objc::Value(std::move(items));
    while (true) {
      auto item = parse(depth + 1);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
      if (take(')')) return objc::Value(std::move(items));
      if (!take(',')) return std::nullopt;
      // A comma may stand before the closing bracket: "(a, b,)" has two items. "(,)" is refused,
      // as a comma starts no value.
      if (take(')')) return objc::Value(std::move(items));
    }
  }

  std::optional<objc::Value> data() {
    ++position_;
    std::vector<std::uint8_t> bytes;
    // Holds the first digit of a pair until the second comes, -1 meaning none. Blanks may fall
    // anywhere: in "<48 69>" the 4 waits, then 4 * 16 + 8 gives the byte 72.
    int pending = -1;
    while (true) {
      skip();
      if (position_ >= text_.size()) return std::nullopt;
      const char c = text_[position_++];
      if (c == '>') break;
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      if (pending < 0) {
        pending = digit;
      } else {
        bytes.push_back(static_cast<std::uint8_t>(pending * 16 + digit));
        pending = -1;
      }
    }
    // An odd number of digits leaves half a byte, which is refused.
    if (pending >= 0) return std::nullopt;
    return objc::Value(ns::Data(std::move(bytes)));
  }

  // Reads a bare word or a string in single or double quotes, ending at the same kind of quote
  // that opened it. Returns nothing when no string starts here or the closing quote is missing.
  std::optional<std::string> string() {
    if (position_ >= text_.size()) return std::nullopt;
    const char quote = text_[position_];
    if (quote != '"' && quote != '\'') {
      const auto start = position_;
      while (position_ < text_.size() && bareCharacter(text_[position_])) ++position_;
      if (position_ == start) return std::nullopt;
      return std::string(text_.substr(start, position_ - start));
    }
    ++position_;
    std::string out;
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c == quote) return out;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (position_ >= text_.size()) return std::nullopt;
      const char e = text_[position_++];
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'a': out.push_back('\a'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'v': out.push_back('\v'); break;
        // Exactly four hexadecimal digits follow, and the character is stored as UTF-8: \U00e9
        // becomes the bytes C3 A9.
        case 'U': {
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            if (position_ >= text_.size()) return std::nullopt;
            const char h = text_[position_++];
            const int digit = (h >= '0' && h <= '9')   ? h - '0'
                              : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                              : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                       : -1;
            if (digit < 0) return std::nullopt;
            code = code * 16 + static_cast<unsigned>(digit);
          }
          // Surrogates stand for nothing on their own here.
          if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;
          if (code < 0x80) {
            out.push_back(static_cast<char>(code));
          } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
          } else {
            // Three bytes are enough, since four digits reach no further than FFFF: \U20ac becomes
            // E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
          }
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            unsigned code = static_cast<unsigned>(e - '0');
            // Up to two more octal digits, three in all, make a single raw byte: \101 is 65, the
            // letter A.
            for (int i = 0; i < 2 && position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '7'; ++i)
              code = code * 8 + static_cast<unsigned>(text_[position_++] - '0');
            // Three digits can exceed a byte: \377 is 255 and fits, \400 is 256 and is refused.
            if (code > 0xFF) return std::nullopt;
            out.push_back(static_cast<char>(code));
          } else {
            // Any other escaped character stands for itself, which covers the quotes and the
            // backslash.
            out.push_back(e);
          }
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

std::string describe(const objc::Value& self) { return oldStylePropertyListText(self); }

const objc::CategoryRegistration arrayDescription{{
    .className = "NSArray",
    .instanceMethods = {{"description", &describe}},
}};
const objc::CategoryRegistration dictionaryDescription{{
    .className = "NSDictionary",
    .instanceMethods = {{"description", &describe}},
}};

}  // namespace

std::string oldStylePropertyListText(const objc::Value& value) {
  std::string out;
  write(out, value, 0);
  return out;
}

// The temporary reader lives until the end of this expression, and the result holds no view of the
// text.
std::optional<objc::Value> readOldStylePropertyList(std::string_view text) { return Reader(text).document(); }

}  // namespace ns
