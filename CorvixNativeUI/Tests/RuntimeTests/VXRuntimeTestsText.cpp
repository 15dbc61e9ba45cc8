/*
 * Formats durations, dates, string lists and data sizes for log lines that tests compare character
 * by character. The functions keep no state and can be called in any order.
 */
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTestsText.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

std::string VXRuntimeTestsText::seconds(double value) {
  // Fixed notation can be long: the largest double has 309 digits before the point and the
  // smallest needs 324 decimals, so 400 characters hold either.
  std::array<char, 400> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), written.ptr);
}

std::string VXRuntimeTestsText::date(const ns::Date& value) {
  using namespace std::chrono;
  // Floor, not a plain cast, which would turn -0.5 into 0 and land in the wrong second.
  const auto unix = static_cast<std::int64_t>(std::floor(value.timeIntervalSince1970()));
  const sys_seconds point{std::chrono::seconds(unix)};
  const auto day = floor<days>(point);
  const year_month_day ymd{day};
  const hh_mm_ss time{point - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} +0000", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

std::string VXRuntimeTestsText::stringArray(const std::vector<std::string>& value) {
  std::string text = "[";
  for (const auto& item : value) {
    if (text.size() > 1) text += ", ";
    text += '"';
    for (const char c : item) {
      // Unsigned, so that UTF-8 bytes of 0x80 and above aren't negative and taken for control
      // characters below.
      const auto byte = static_cast<unsigned char>(c);
      switch (c) {
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default:
          if (byte < 0x20 || byte == 0x7F)
            text += fmt::format("\\u{{{:X}}}", byte);
          else
            text += c;
      }
    }
    text += '"';
  }
  return text + "]";
}

std::string VXRuntimeTestsText::byteCount(const ns::Data& value) { return fmt::format("{} bytes", value.size()); }
