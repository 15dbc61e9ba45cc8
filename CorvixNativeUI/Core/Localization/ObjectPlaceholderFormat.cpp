/*
 * Scans the format once from left to right, copying plain text and replacing placeholders.
 * Inserted arguments are not scanned again, so a "%@" inside one stays as text.
 */
#include "CorvixNativeUI/Core/Localization/ObjectPlaceholderFormat.h"

namespace {

std::string argument(const std::vector<std::string>& arguments, std::size_t position) {
  return position >= 1 && position <= arguments.size() ? arguments[position - 1] : std::string();
}

}  // namespace

std::string fillObjectPlaceholders(std::string_view format, const std::vector<std::string>& arguments) {
  std::string result;
  // Moved on by "%@" alone: "%1$@ and %@" with "a" and "b" gives "a and a".
  std::size_t next = 1;
  std::size_t i = 0;
  while (i < format.size()) {
    const auto percent = format.find('%', i);
    result.append(format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
    if (percent == std::string_view::npos) break;
    const std::string_view rest = format.substr(percent + 1);
    if (rest.starts_with('%')) {
      result += '%';
      i = percent + 2;
      continue;
    }
    if (rest.starts_with('@')) {
      result += argument(arguments, next++);
      i = percent + 2;
      continue;
    }
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // Nine digits at the most keep std::stoul within range, and a leading 0 is refused because
    // positions start at 1.
    if (digits > 0 && digits <= 9 && rest.substr(digits).starts_with("$@") && rest.front() != '0') {
      result += argument(arguments, std::stoul(std::string(rest.substr(0, digits))));
      i = percent + 1 + digits + 2;
      continue;
    }
    // Copies just the percent sign; what follows, such as "5@", is then read as plain text.
    result += '%';
    i = percent + 1;
  }
  return result;
}
