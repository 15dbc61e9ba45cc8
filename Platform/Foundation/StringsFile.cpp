/*
 * Reads a string table from bytes into a sorted map. StringsFile::parse turns UTF-16 with a mark
 * into UTF-8, drops a UTF-8 mark, then sends the text either to the property-list reader or to
 * Parser, which reads the entries in one pass. Parser moves a single position forward through the
 * text, and its methods report the first problem with the line that position is on. A failure
 * discards the entries read so far.
 */
#include "Platform/Foundation/StringsFile.h"

#include <fmt/format.h>

#include <cctype>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UnicodeText.h"

namespace ns {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

ErrorRef corrupt(std::string message) {
  return Error::make(CocoaErrorDomain, PropertyListReadCorruptError, {{LocalizedDescriptionKey, std::move(message)}});
}

// Surrogates have no UTF-8 form and become U+FFFD. Otherwise the lead byte tells the length and
// each later byte holds six bits: U+00E9 gives C3 A9.
void appendUTF8(std::string& out, char32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) c = replacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUTF8(std::string_view bytes, bool bigEndian) {
  std::string out;
  const auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  // A unit needs two bytes, so an odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
        // extra step of two skips the low half.
        appendUTF8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUTF8(out, u);
  }
  return out;
}

// Slash is included, so a token such as a//b is read whole; a comment starts only where blanks are
// skipped.
bool isTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_$+/:.-").find(c) != std::string_view::npos;
}

// Holds a view, so the text must outlive the parser; the table it returns owns its strings.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<StringsFile::Table> run() {
    StringsFile::Table table;
    for (;;) {
      if (auto skipped = skipBlanksAndComments(); !skipped) return failure(skipped.error());
      if (atEnd()) return table;
      auto key = string();
      if (!key) return failure(key.error());
      if (auto skipped = skipBlanksAndComments(); !skipped) return failure(skipped.error());
      // A key with no value stands for itself, so the value starts as a copy of the key.
      std::string value = *key;
      if (peek() == '=') {
        ++position_;
        if (auto skipped = skipBlanksAndComments(); !skipped) return failure(skipped.error());
        auto parsed = string();
        if (!parsed) return failure(parsed.error());
        value = std::move(*parsed);
        if (auto skipped = skipBlanksAndComments(); !skipped) return failure(skipped.error());
      }
      if (peek() != ';') return failure(error("expected \";\""));
      ++position_;
      // A repeated key keeps its last value.
      table.insert_or_assign(std::move(*key), std::move(value));
    }
  }

 private:
  bool atEnd() const { return position_ >= text_.size(); }
  // The NUL given at the end matches none of the characters the callers test for, which spares
  // them a separate end check.
  char peek() const { return atEnd() ? '\0' : text_[position_]; }

  // Counts newlines up to the current position, so the line is where parsing stopped: an
  // unterminated string is reported at the end of the text, not at its opening quote.
  ErrorRef error(std::string_view what) const {
    std::size_t line = 1;
    for (std::size_t i = 0; i < position_ && i < text_.size(); ++i)
      if (text_[i] == '\n') ++line;
    return corrupt(fmt::format("The string table is malformed at line {}: {}.", line, what));
  }

  Result<void> skipBlanksAndComments() {
    while (!atEnd()) {
      if (std::isspace(static_cast<unsigned char>(peek()))) {
        ++position_;
      } else if (text_.substr(position_, 2) == "//") {
        const auto end = text_.find('\n', position_);
        position_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (text_.substr(position_, 2) == "/*") {
        // The search starts after the two opening characters, so their star cannot also serve as
        // the closing one.
        const auto end = text_.find("*/", position_ + 2);
        if (end == std::string_view::npos) return failure(error("unterminated comment"));
        position_ = end + 2;
      } else {
        break;
      }
    }
    return {};
  }

  Result<std::string> string() {
    if (peek() == '"') return quoted();
    const std::size_t start = position_;
    while (!atEnd() && isTokenChar(peek())) ++position_;
    if (position_ == start) return failure(error("expected a string"));
    return std::string(text_.substr(start, position_ - start));
  }

  // Entered with the position on the opening quote. Bytes without a backslash are copied as they
  // are, which keeps UTF-8 sequences whole; escapes are decoded as they come.
  Result<std::string> quoted() {
    ++position_;
    std::string out;
    // A high half from one \U escape waits here for the next. If a plain character, another kind
    // of escape or the closing quote follows, it is first written out as U+FFFD.
    char16_t pendingHighSurrogate = 0;  // 0: none
    const auto flushSurrogate = [&] {
      if (pendingHighSurrogate) appendUTF8(out, replacementCharacter);
      pendingHighSurrogate = 0;
    };
    while (!atEnd()) {
      const char c = text_[position_++];
      if (c == '"') {
        flushSurrogate();
        return out;
      }
      if (c != '\\') {
        flushSurrogate();
        out += c;
        continue;
      }
      if (atEnd()) break;
      const char e = text_[position_++];
      if (e == 'U' || e == 'u') {
        char32_t code = 0;
        int digits = 0;
        // Takes up to four digits, so \U41 followed by a quote is already A.
        while (digits < 4 && !atEnd() && std::isxdigit(static_cast<unsigned char>(peek()))) {
          const char digit = text_[position_++];
          code = code * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : (std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10));
          ++digits;
        }
        if (digits == 0) return failure(error("\\U without hexadecimal digits"));
        if (code >= 0xDC00 && code <= 0xDFFF && pendingHighSurrogate) {
          appendUTF8(out, 0x10000 + ((static_cast<char32_t>(pendingHighSurrogate) - 0xD800) << 10) + (code - 0xDC00));
          pendingHighSurrogate = 0;
        } else {
          flushSurrogate();
          if (code >= 0xD800 && code <= 0xDBFF)
            pendingHighSurrogate = static_cast<char16_t>(code);
          else
            appendUTF8(out, code >= 0xDC00 && code <= 0xDFFF ? replacementCharacter : code);
        }
        continue;
      }
      flushSurrogate();
      if (e >= '0' && e <= '7') {
        unsigned code = static_cast<unsigned>(e - '0');
        // One to three octal digits name a code point, not a byte: \101 is 65, A, and \351 becomes
        // the two bytes C3 A9.
        for (int digits = 1; digits < 3 && peek() >= '0' && peek() <= '7'; ++digits)
          code = code * 8 + static_cast<unsigned>(text_[position_++] - '0');
        appendUTF8(out, code);
        continue;
      }
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        // Covers the escaped quote, apostrophe and backslash, and drops the backslash before a
        // letter without a meaning of its own.
        default: out += e; break;
      }
    }
    return failure(error("unterminated string"));
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

// Accepts only a dictionary whose values are all text; one value of another kind fails the whole
// table.
Result<StringsFile::Table> fromPropertyList(std::string_view bytes) {
  auto plist = readPropertyList(bytes);
  if (!plist) return failure(plist.error());
  const objc::Dictionary* entries = plist->dictionary();
  if (!entries) return failure(corrupt("The string table is not a dictionary."));
  StringsFile::Table table;
  for (const auto& [key, value] : *entries) {
    if (!value.string()) return failure(corrupt(fmt::format("The string table's value for \u201c{}\u201d is not a text.", key)));
    table.emplace(key, *value.string());
  }
  return table;
}

}  // namespace

Result<StringsFile::Table> StringsFile::parse(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with("\xFF\xFE"))
    text = utf16ToUTF8(bytes.substr(2), false);
  else if (bytes.starts_with("\xFE\xFF"))
    text = utf16ToUTF8(bytes.substr(2), true);
  else if (bytes.starts_with("\xEF\xBB\xBF"))
    text = bytes.substr(3);
  else
    text = bytes;
  // Must come before the UTF-8 check, since a binary property list need not be valid UTF-8.
  if (text.starts_with("bplist")) return fromPropertyList(text);
  if (!text::isValidUTF8(text)) return failure(corrupt("The string table is not valid UTF-8."));
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && (text.compare(first, 5, "<?xml") == 0 || text.compare(first, 6, "<plist") == 0))
    return fromPropertyList(text);
  return Parser(text).run();
}

Result<StringsFile::Table> StringsFile::read(const std::filesystem::path& path) {
  const auto contents = readFileContents(path);
  if (!contents) return failure(contents.error());
  return parse(*contents);
}

}  // namespace ns
