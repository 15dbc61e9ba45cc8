/*
 * Cuts the line at its last closing parenthesis and then takes space-separated fields off the
 * front of what remains. The helpers share that remainder: each field taken shortens it, so the
 * order of the calls decides which column is read. A missing field passes through the number
 * parser as a missing number, and one check at the end refuses both.
 */
#include "CorvixNativeUI/Files/Process/RunningApplication/ProcessStat.h"

#include <charconv>
#include <limits>

namespace {

// The next field after one space; advances past it.
std::optional<std::string_view> field(std::string_view& rest) {
  if (rest.empty() || rest.front() != ' ') return std::nullopt;
  rest.remove_prefix(1);
  const auto end = rest.find(' ');
  const auto text = rest.substr(0, end);
  // The space that ended this field stays in front, because the next call demands it; two spaces
  // in a row therefore give an empty field and a refusal.
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<pid_t> identifier(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole field must be one number: "7x" stops before the x, "-7" parses but is below zero,
  // and twenty nines are out of range.
  if (error != std::errc() || end != text->data() + text->size() || value < 0 ||
      value > std::numeric_limits<pid_t>::max())
    return std::nullopt;
  return static_cast<pid_t>(value);
}

}  // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view line) {
  const auto close = line.rfind(')');
  // Without any "(" the search gives npos, which is greater than every position, so this one
  // comparison refuses both a missing and a misplaced parenthesis.
  if (close == std::string_view::npos || line.find('(') > close) return std::nullopt;
  std::string_view rest = line.substr(close + 1);
  if (!field(rest)) return std::nullopt;  // the state
  const auto parent = identifier(field(rest));
  const auto group = identifier(field(rest));
  if (!parent || !group) return std::nullopt;
  return ProcessStat{*parent, *group};
}
