/*
 * Provides the text helpers and makes some of them callable as NSString selectors. Work on what a
 * user sees as a character goes through grapheme clusters, padding goes through UTF-16 units, and
 * the white space and UTF-8 checks go through code points, so an index or length from one group
 * does not fit another. Image, digest and pasteboard calls are passed on to the sibling additions.
 * Unusable input mostly gives the text back unchanged or an empty result; only the format function
 * reports errors.
 */
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"

#include <fmt/format.h>

#include "Platform/AppKit/RTFReader.h"

#include <unistd.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <atomic>
#include <charconv>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"
#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Base/UUID.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

// The static object registers the selectors while the program initialises. Each lambda fixes one
// C++ overload and turns the receiver into the function's argument; class methods have no receiver
// to pass.
const objc::CategoryRegistration category{{
    .className = "NSString",
    .instanceMethods =
        {
            {"vx_rtfAttributedString", [](const std::string& self) { return vx_rtfAttributedString(self); }},
            {"vx_sha1", [](const std::string& self) { return vx_sha1(self); }},
            {"vx_bitmapImageRepresentationFromBase64",
             [](const std::string& self) { return vx_bitmapImageRepresentationFromBase64(self); }},
            {"vx_imageFromBase64", [](const std::string& self) { return vx_imageFromBase64(self); }},
            {"vx_copyToPasteboard", [](const std::string& self) { vx_copyToPasteboard(self); }},
        },
    .classMethods =
        {
            {"vx_empty", [] { return vx_empty(); }},
            {"vx_globallyUniqueString", [] { return vx_globallyUniqueString(); }},
            {"vx_fromPasteboard", [] { return vx_fromPasteboard(); }},
        },
}};

// Lengths and indices of the result count UTF-16 units, so a character outside the basic plane
// counts as two. ICU puts U+FFFD in place of bytes that are not UTF-8, which is why callers return
// the original text when nothing changes.
icu::UnicodeString utf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The platform's padding: the text cut or extended to the length with characters taken
// cyclically from the pad, beginning at its index. The pad must not be empty.
icu::UnicodeString paddedToLength(const icu::UnicodeString& text, std::int32_t length, const icu::UnicodeString& pad,
                                  std::int32_t start) {
  if (text.length() >= length) return icu::UnicodeString(text, 0, length);
  icu::UnicodeString out(text);
  // With text "x", length 4, pad "ab" and start 1, the loop appends "b", "a", "b" and gives
  // "xbab". The modulo makes the pad repeat.
  for (std::int32_t i = 0; out.length() < length; ++i) out.append(pad.charAt((start + i) % pad.length()));
  return out;
}

// Whether every code point of the text passes the test; a byte that is not UTF-8 reads as a negative one.
template <class Test>
bool allCodePoints(std::string_view text, Test test) {
  std::int64_t i = 0;
  const auto length = static_cast<std::int64_t>(text.size());
  while (i < length) {
    UChar32 c = 0;
    // The macro itself moves i past the code point or the malformed bytes, so the loop advances on
    // bad input too.
    U8_NEXT(text.data(), i, length, c);
    if (!test(c)) return false;
  }
  return true;
}

bool isValidUTF8(std::string_view text) {
  return allCodePoints(text, [](UChar32 c) { return c >= 0; });
}

// The tab is a control character and not a space separator, so it needs its own test. No-break and
// ideographic spaces pass by category; line feed, carriage return and U+2028 do not.
bool isWhitespace(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// The four format errors differ only in their description.
ns::ErrorRef formatError(const char* description) { return vx_errorWithDescription(description); }

constexpr const char* endWithoutStart = "End format without start format";
constexpr const char* outOfBounds = "Format specifier is out of bounds of provided arguments";
constexpr const char* notANumber = "Format specifier couldn't be converted to number";
constexpr const char* invalidContents = "Invalid contents in format specifier";

}  // namespace

// Walks the format once with three states: copying plain text, collecting digits after an opening
// brace, and waiting for the second of two closing braces. Output is built up along the way but
// returned only if the walk ends in the copying state. Arguments that no placeholder names are
// ignored.
ns::Result<std::string> vx_dotNETFormat(std::string_view format, const std::vector<objc::Value>& arguments) {
  enum class State { copying, placeholder, closingBrace };
  State state = State::copying;
  std::string output;
  std::string digits;
  // True only for the character right after an opening brace. That is how "{{" becomes one brace
  // while the second brace in "{0{" is an error.
  bool justOpened = false;

  // Characters are user-perceived characters: a brace with a combining mark is not a brace.
  for (const std::string_view character : ns::text::graphemeClusters(format)) {
    switch (state) {
      case State::copying:
        if (character == "{") {
          digits.clear();
          justOpened = true;
          state = State::placeholder;
        } else if (character == "}") {
          state = State::closingBrace;
        } else {
          output += character;
        }
        break;
      case State::closingBrace:
        // Outside a placeholder a closing brace is legal only when doubled, so "a}b" fails at the
        // "b".
        if (character != "}") return ns::failure(formatError(endWithoutStart));
        output += '}';
        state = State::copying;
        break;
      case State::placeholder:
        if (character == "{" && justOpened) {
          output += '{';
          state = State::copying;
        } else if (character == "}") {
          std::uint64_t index = 0;
          const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
          // Comparing end with the end of the digits makes sure all of them were used. "{}" has no
          // digits and a number beyond 64 bits is out of range, so both fail here, while "{007}"
          // reads as 7.
          if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return ns::failure(formatError(notANumber));
          if (index >= arguments.size()) return ns::failure(formatError(outOfBounds));
          // The argument's text goes straight to the output and is not scanned again, so an
          // argument "{0}" appears literally.
          output += objc::description(arguments[index]);
          state = State::copying;
        } else if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') {
          // Only ASCII digits get this far; signs, spaces, alignment such as "{0,5}" and format
          // parts such as "{0:x}" are rejected below.
          digits += character;
        } else {
          return ns::failure(formatError(invalidContents));
        }
        justOpened = false;
        break;
    }
  }
  // A dangling brace at the end would otherwise vanish from the text without a word.
  if (state == State::closingBrace) return ns::failure(formatError(endWithoutStart));
  if (state == State::placeholder) return ns::failure(formatError(invalidContents));
  return output;
}

std::string vx_empty() { return {}; }

std::string vx_appendingColon(std::string_view text) { return std::string(text) + ":"; }

std::string vx_appendingEllipsis(std::string_view text) { return std::string(text) + "\u2026"; }

std::string vx_globallyUniqueString() {
  // One counter serves the whole process. Being atomic, it gives concurrent calls different
  // values, which together with the process number extend the random UUID.
  static std::atomic<std::uint64_t> counter{0};
  return fmt::format("{}-{:08X}{:08X}", ns::UUID::random().uuidString(), static_cast<std::uint32_t>(::getpid()),
                     ++counter);
}

bool vx_isNilOrEmptyOrWhitespace(std::string_view text) {
  // Bytes that are not UTF-8 are no white space.
  return allCodePoints(text, [](UChar32 c) { return c >= 0 && isWhitespace(c); });
}

bool vx_isNilOrEmptyOrWhitespace(const std::optional<std::string>& text) {
  // The explicit string_view selects the other overload; a plain std::string could convert to
  // either parameter type.
  return !text || vx_isNilOrEmptyOrWhitespace(std::string_view(*text));
}

// Compares whole characters, so "e" is no prefix of "e" followed by a combining accent. Equivalent
// characters may differ in byte length, so the rest is rebuilt from the character after the prefix
// and not cut at the prefix's byte count.
std::string vx_trimmingPrefix(std::string_view text, std::string_view prefix) {
  const auto characters = ns::text::graphemeClusters(text);
  const auto prefixCharacters = ns::text::graphemeClusters(prefix);
  if (prefixCharacters.size() > characters.size()) return std::string(text);
  for (std::size_t i = 0; i < prefixCharacters.size(); ++i)
    if (!ns::text::canonicallyEqual(characters[i], prefixCharacters[i])) return std::string(text);
  std::string rest;
  for (std::size_t i = prefixCharacters.size(); i < characters.size(); ++i) rest += characters[i];
  return rest;
}

std::string vx_padding(std::string_view text, std::int64_t leftToLength, std::string_view pad, std::int64_t startingAt) {
  const icu::UnicodeString receiver = utf16(text);
  const icu::UnicodeString padding = utf16(pad);
  // This also returns for a zero or negative length, so the length used as a divisor below is at
  // least 1.
  if (receiver.length() >= leftToLength) return std::string(text);
  // The checks come before the narrowing casts and before the pad's length is used as a divisor.
  if (padding.isEmpty() || startingAt < 0 || startingAt >= padding.length() || leftToLength > INT32_MAX)
    return std::string(text);
  const auto length = static_cast<std::int32_t>(leftToLength);
  // Padding on the right and then rotating the result puts the pad characters in front.
  const icu::UnicodeString rightPadded = paddedToLength(receiver, length, padding, static_cast<std::int32_t>(startingAt));
  // Reading the right-padded text cyclically from the receiver's end moves the padding to the
  // front: "xbab" read from index 1 gives "babx".
  return utf8(paddedToLength(icu::UnicodeString(), length, rightPadded, receiver.length() % length));
}

std::string vx_replacing(std::string_view text, std::int64_t characterAt, std::string_view withCharacter) {
  const auto characters = ns::text::graphemeClusters(text);
  // The negative test must come first, because the cast would turn -1 into a huge index.
  if (characterAt < 0 || static_cast<std::uint64_t>(characterAt) >= characters.size()) return std::string(text);
  std::string out;
  for (std::size_t i = 0; i < characters.size(); ++i)
    out += i == static_cast<std::size_t>(characterAt) ? withCharacter : characters[i];
  return out;
}

objc::Ref<ns::AttributedString> vx_rtfAttributedString(std::string_view text) {
  // Bytes that are not UTF-8 give no result, even if the text begins like RTF.
  if (!isValidUTF8(text)) return nullptr;
  return ns::readRTF(ns::Data::fromString(text));
}

std::string vx_sha1(std::string_view text) { return vx_sha1(ns::Data::fromString(text)); }

objc::Ref<ns::BitmapImageRep> vx_bitmapImageRepresentationFromBase64(std::string_view text) {
  return vx_bitmapImageRepWithBase64String(text);
}

objc::Ref<ns::Image> vx_imageFromBase64(std::string_view text) { return vx_imageWithBase64String(text); }

// The general pasteboard is shared, so this discards whatever was on it, of whatever type.
void vx_copyToPasteboard(const std::string& text) { vx_setStringValue(*ns::Pasteboard::general(), text); }

std::optional<std::string> vx_fromPasteboard() { return vx_stringValue(*ns::Pasteboard::general()); }
