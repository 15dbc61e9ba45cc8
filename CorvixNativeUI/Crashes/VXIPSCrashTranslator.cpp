/*
 * Turns a crash report held as JSON into plain text laid out like a classic crash log. The first
 * line is one JSON document and the lines after it are a second; convert separates and parses
 * them, then joins header, threads and binary images in that order. Lookups answer a shared null
 * value for whatever is absent, so damaged input gives blank fields and zeros instead of an error.
 * They hand out references into the parsed trees, which therefore have to outlive them.
 */
#include "CorvixNativeUI/Crashes/VXIPSCrashTranslator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Registration.h"

namespace {

using nlohmann::json;

// A null value with static lifetime, so lookups can return a reference to it. Being neither object
// nor list, it can be searched again, which lets lookups be chained without checks.
const json missing;

// A member of an object, an element of a list; anything else is the missing value.
const json& member(const json& value, std::string_view key) {
  if (!value.is_object()) return missing;
  const auto found = value.find(key);
  return found == value.end() ? missing : *found;
}

const json& element(const json& list, std::int64_t index) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (!list.is_array() || index < 0 || static_cast<std::uint64_t>(index) >= list.size()) return missing;
  return list[static_cast<std::size_t>(index)];
}

// A double's integer part, saturated at the ends of the signed range; not-a-number gives 0.
std::int64_t integerPart(double d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63, because the largest signed value, 2^63 - 1, has no exact double. The lower
  // end, -2^63, does have one and may be cast, hence the strict comparison below. Casting a double
  // outside the range is undefined.
  if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (d < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

// A number's integer part (an unsigned one keeps its bit pattern) or a Boolean's 1 or 0.
std::optional<std::int64_t> optionalInteger(const json& value) {
  // Unsigned has to be asked first: the library's is_number_integer is true for unsigned numbers
  // as well.
  if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) return integerPart(value.get<double>());
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  return std::nullopt;
}

// The same, and a string's decimal number (optional sign, digits, in range), else 0.
std::int64_t integerValue(const json& value) {
  if (const auto n = optionalInteger(value)) return *n;
  if (!value.is_string()) return 0;
  std::string_view text = value.get_ref<const std::string&>();
  // from_chars takes a minus sign but no plus, so the plus is removed here. The second test keeps
  // "+-5" from being read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return 0;
  }
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must use up the whole text: "42" gives 42, while "42a" and "4 2" give 0.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? n : 0;
}

// Unsigned numbers come first here too, so values above the signed range are not printed as
// negative. Null, lists and objects give an empty text.
std::string textValue(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) return fmt::format("{}", value.get<double>());
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return {};
}

std::optional<std::string> optionalString(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Sums on the bit patterns, so absurd input wraps instead of overflowing.
std::uint64_t wrappingSum(std::int64_t a, std::int64_t b) {
  return static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b);
}

// The text padded with blanks or cut to exactly `width` UTF-16 units, as the platform counts; a cut
// that would split a surrogate pair cuts before it and pads a blank, so the text stays valid UTF-8.
std::string padded(std::string_view text, std::size_t width) {
  std::string result;
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence. This relies on valid UTF-8, which the JSON
    // parser enforces for the strings it accepts.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Four-byte sequences are the characters above U+FFFF, which take two UTF-16 units.
    const std::size_t unitCount = length == 4 ? 2 : 1;
    if (units + unitCount > width) break;
    result.append(text.substr(i, length));
    units += unitCount;
    i += length;
  }
  result.append(width - units, ' ');
  return result;
}

std::string header(const json& h, const json& p) {
  std::string out;
  // Each value becomes text first, so one "{}" fits numbers, strings and absent members alike.
  // fmt::runtime is needed because the format is a parameter, not a compile-time constant.
  const auto row = [&](std::string_view format, const auto&... values) {
    out += fmt::format(fmt::runtime(format), textValue(values)...);
  };
  row("Incident Identifier: {}\n", member(h, "incident_id"));
  row("CrashReporter Key:   {}\n", member(p, "crashReporterKey"));
  row("Hardware Model:      {}\n", member(p, "modelCode"));
  row("Process:             {} [{}]\n", member(p, "procName"), member(p, "pid"));
  row("Path:                {}\n", member(p, "procPath"));
  // Without bundleInfo both rows are left out, whereas other absent members leave their label with
  // a blank value.
  if (p.is_object() && p.contains("bundleInfo")) {
    const json& bundle = member(p, "bundleInfo");
    row("Identifier:          {}\n", member(bundle, "CFBundleIdentifier"));
    row("Version:             {} ({})\n", member(bundle, "CFBundleShortVersionString"), member(bundle, "CFBundleVersion"));
  }
  row("Code Type:           {} (Native(?))\n", member(p, "cpuType"));
  row("Role:                {}\n", member(p, "procRole"));
  row("Parent Process:      {} [{}]\n", member(p, "parentProc"), member(p, "parentPid"));
  row("Coalition:           {} [{}]\n", member(p, "coalitionName"), member(p, "coalitionID"));
  out += "\n";
  row("Date/Time:           {}\n", member(p, "captureTime"));
  row("Launch Time:         {}\n", member(p, "procLaunch"));
  row("OS Version:          {}\n", member(h, "os_version"));
  row("Release Type:        {}\n", member(member(p, "osVersion"), "releaseType"));
  row("Baseband Version:    {}\n", member(p, "basebandVersion"));
  out += "\n";
  const json& exception = member(p, "exception");
  row("Exception Type:  {} ({})\n", member(exception, "type"), member(exception, "signal"));
  row("Exception Codes: {}\n", member(exception, "codes"));
  row("Triggered by Thread:  {}\n", member(p, "faultingThread"));
  out += "\n";
  return out;
}

std::string frameStack(const json& frames, const json& images) {
  std::string out;
  if (!frames.is_array()) return out;
  std::size_t position = 0;
  for (const json& frame : frames) {
    // An absent index reads as 0 and picks the first image. An index outside the list gives the
    // missing value, hence a blank name and base 0.
    const json& image = element(images, integerValue(member(frame, "imageIndex")));
    const std::int64_t base = integerValue(member(image, "base"));
    const std::int64_t offset = integerValue(member(frame, "imageOffset"));
    out += padded(std::to_string(position++), 5);
    // A name of 40 units or more fills the column, so the address follows it without a blank.
    out += padded(textValue(member(image, "name")), 40);
    // With base 0x100000000 and offset 4096 this prints 0x100001000.
    out += fmt::format("0x{:x} ", wrappingSum(base, offset));
    const auto symbol = optionalString(member(frame, "symbol"));
    const auto location = optionalInteger(member(frame, "symbolLocation"));
    // Symbol and location are used only as a pair; with either absent, the image's base and the
    // offset into it stand in. Both forms name a start and a distance from it.
    if (symbol && location)
      out += fmt::format("{} + {}", *symbol, *location);
    else
      out += fmt::format("0x{:x} + {}", static_cast<std::uint64_t>(base), offset);
    const auto file = optionalString(member(frame, "sourceFile"));
    const auto line = optionalInteger(member(frame, "sourceLine"));
    if (file && line) out += fmt::format(" ({}:{})", *file, *line);
    out += "\n";
  }
  return out;
}

std::string threads(const json& p) {
  std::string out;
  const json& list = member(p, "threads");
  if (!list.is_array()) return out;
  std::size_t i = 0;
  for (const json& thread : list) {
    out += "\n";
    // The thread's own name wins over its queue's. With neither, the name line is dropped.
    if (const auto name = optionalString(member(thread, "name")))
      out += fmt::format("Thread {} name:  {}\n", i, *name);
    else if (const auto queue = optionalString(member(thread, "queue")))
      out += fmt::format("Thread {} name:  {}\n", i, *queue);
    // Only a JSON true marks the crashed thread; an absent member, a number or a string counts as
    // not triggered.
    const json& triggered = member(thread, "triggered");
    out += triggered.is_boolean() && triggered.get<bool>() ? fmt::format("Thread {} Crashed:\n", i)
                                                           : fmt::format("Thread {}:\n", i);
    out += frameStack(member(thread, "frames"), member(p, "usedImages"));
    ++i;
  }
  return out;
}

std::string binaryImages(const json& p) {
  std::string out = "\nBinary Images:\n";
  const json& images = member(p, "usedImages");
  if (!images.is_array()) return out;
  for (const json& image : images) {
    const std::int64_t base = integerValue(member(image, "base"));
    const std::int64_t size = integerValue(member(image, "size"));
    std::string uuid = textValue(member(image, "uuid"));
    // The dashes go, so the identifier is printed as one run of digits.
    std::erase(uuid, '-');
    // The range includes its last address, hence the minus 1: base 0x1000 and size 0x4000 give
    // 0x1000 - 0x4fff. With base and size both 0 the end wraps to 0xffffffffffffffff.
    out += fmt::format("0x{:x} - 0x{:x} {} {} <{}> {}\n", static_cast<std::uint64_t>(base),
                       wrappingSum(base, size) - 1, textValue(member(image, "name")), textValue(member(image, "arch")),
                       uuid, textValue(member(image, "path")));
  }
  return out;
}

// Never copied: copying a deeply nested tree recurses once per level.
json parsed(std::string_view text) {
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, which is
  // then replaced by null.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) return json();
  return value;
}

// The text without white space and line breaks (Unicode's White_Space) at either end.
std::string_view trimmed(std::string_view text) {
  // The ICU macros index with 32-bit integers, so a longer text is returned as it is.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return text;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t start = 0;
  while (start < length) {
    std::int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    // A negative c marks malformed UTF-8; trimming stops there and leaves those bytes in the text.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    start = next;
  }
  std::int32_t end = length;
  // Stops at start, so a text of nothing but white space becomes empty and is not walked twice.
  while (end > start) {
    std::int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(bytes, start, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

VX_CLASS(VXIPSCrashTranslator,
         .classMethods = {
             {"convertJSONString:error:",
              [](const std::optional<std::string>& text) -> ns::Result<std::string> {
                // nil is treated as empty text, which still yields the labels with blank values.
                return VXIPSCrashTranslator::convert(text.value_or(""));
              }},
         });

std::string VXIPSCrashTranslator::convert(std::string_view jsonString) {
  // Has to come first: a blank line at the top would otherwise be taken for the header line.
  jsonString = trimmed(jsonString);

  // Even an empty text yields one line, so taking the front below is always valid.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = jsonString.find('\n', start);
    lines.push_back(jsonString.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const json h = parsed(lines.front());
  lines.erase(lines.begin());
  // Looks backwards for the last line that is exactly "}" and drops what follows it, so text after
  // the payload does not spoil the parse. For the lines "{", "}", "end" the first two stay. With
  // no such line, as when the payload is on one line, all are kept.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i] != "}") continue;
    lines.resize(i + 1);
    break;
  }
  std::string payloadText;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) payloadText += '\n';
    payloadText += lines[i];
  }
  const json p = parsed(payloadText);
  return header(h, p) + threads(p) + binaryImages(p);
}
