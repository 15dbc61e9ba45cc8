/*
 * Sorts one header line into a status line, a field, the end of the block or something else, and
 * takes out its parts. The constructor strips the line ending and then tests the kinds in turn;
 * contentLength() separately turns a field's value into a number.
 */
#include "Platform/Network/HTTPHeaderLine.h"

#include <charconv>

namespace ns {

HTTPHeaderLine::HTTPHeaderLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) {
    kind_ = Kind::end;
    return;
  }
  // Tested before the colon, since a status line's reason text may hold one.
  if (line.starts_with("HTTP/")) {
    kind_ = Kind::status;
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return;
    const auto code = line.substr(space + 1, 3);
    // In "HTTP/1.1 200 OK" the space is at 8, the code at 9 to 11, and index 12 must be a space or
    // the end. "2000" has a digit there and leaves the code at 0.
    const bool threeDigits = code.size() == 3 && code.find_first_not_of("0123456789") == std::string_view::npos &&
                             code.front() != '0' &&
                             (line.size() == space + 4 || line[space + 4] == ' ');
    if (threeDigits) std::from_chars(code.data(), code.data() + code.size(), statusCode_);
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  kind_ = Kind::field;
  name_ = line.substr(0, colon);
  auto value = line.substr(colon + 1);
  const auto start = value.find_first_not_of(" \t");
  value_ = start == std::string_view::npos ? std::string() : std::string(value.substr(start));
}

std::int64_t HTTPHeaderLine::contentLength(std::string_view value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  // Digits only, because from_chars alone would accept a minus sign.
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  std::int64_t length = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // A number too large for 64 bits sets the error and so gives -1.
  return error == std::errc() && end == value.data() + value.size() ? length : -1;
}

}  // namespace ns
