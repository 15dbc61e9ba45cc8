/*
 * Expands numbered placeholders with a three-state machine that walks the format one grapheme
 * cluster at a time. Plain text is copied, digits between braces are collected, and the closing
 * brace turns them into an index into the arguments. Every error returns at once, so the partly
 * built output is dropped with it.
 */
#include "CorvixNativeUI/Extensions/StringAdditions.h"

#include <charconv>

#include "CorvixNativeUI/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Send.h"

namespace {

ns::ErrorRef formatError(const char* description) { return vx_errorWithDescription(description); }

constexpr const char* endWithoutStart = "End format without start format";
constexpr const char* outOfBounds = "Format specifier is out of bounds of provided arguments";
constexpr const char* notANumber = "Format specifier couldn't be converted to number";
constexpr const char* invalidContents = "Invalid contents in format specifier";

}  // namespace

ns::Result<std::string> vx_dotNETFormat(std::string_view format, const std::vector<objc::Value>& arguments) {
  enum class State { copying, placeholder, closingBrace };
  State state = State::copying;
  std::string output;
  std::string digits;
  // True only for the character right after an opening brace, so "{{" gives one brace while "{1{"
  // fails as invalid contents.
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
        // A closing brace needs a second one straight after it: "a}}b" gives "a}b", while "a}b"
        // fails on reaching the b.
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
          // "{}" fails here for want of digits, and twenty nines in a row fail because the value
          // overflows 64 bits.
          if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return ns::failure(formatError(notANumber));
          if (index >= arguments.size()) return ns::failure(formatError(outOfBounds));
          // Arguments may be used in any order and more than once, and those that no placeholder
          // names are ignored.
          output += objc::description(arguments[index]);
          state = State::copying;
        } else if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') {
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
