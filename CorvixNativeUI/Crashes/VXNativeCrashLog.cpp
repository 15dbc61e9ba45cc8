/*
 * Reads the crash reports that the system writes for the application: whether a file name is one
 * of them, when the crash happened and which version crashed. Opening a log takes the timestamp
 * from the file name and hands path and date to the base class. Asking for versions loads the
 * content and picks the JSON or the classic parser by the path's ending. The class registration
 * offers the same functions to the runtime, with adapters for nil arguments and for values
 * returned through references.
 */
#include "CorvixNativeUI/Crashes/VXNativeCrashLog.h"

#include <nlohmann/json.hpp>

#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Crashes/CrashLogDates.h"
#include "Platform/ObjC/Reference.h"

namespace {

using Self = VXNativeCrashLog;

constexpr std::string_view programName = "Corvix";

// Reports dated on or before this day are not the application's.
const ns::Date& earliestValidDate() {
  // Built on first use and kept; should the calendar refuse the day, a default date takes its
  // place.
  static const ns::Date date = crashlog::gregorianDate(2022, 1, 25).value_or(ns::Date());
  return date;
}

std::string_view trimmedSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Text of blanks alone ends here, since substr would throw on the missing position. Tabs are
  // kept.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first line of the text, ended by any of the platform's newline characters.
std::string_view firstLine(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, and then the comparisons with 0xC2 and 0xE2 below could not match.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return text.substr(0, i);
    // U+0085, U+2028 and U+2029 in UTF-8.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return text.substr(0, i);
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
      return text.substr(0, i);
  }
  return text;
}

// The selector form: each version through a reference, nil meaning not asked.
bool extractInto(Self& self, const objc::Ref<objc::Reference>& appVersion,
                 const objc::Ref<objc::Reference>& shortAppVersion) {
  // Both start empty, so a value that was not found leaves the caller's reference as it was.
  std::optional<std::string> app, shortApp;
  const bool found = self.logContentExtract(appVersion ? &app : nullptr, shortAppVersion ? &shortApp : nullptr);
  if (appVersion && app) appVersion->setValue(*app);
  if (shortAppVersion && shortApp) shortAppVersion->setValue(*shortApp);
  return found;
}

std::vector<objc::MethodDef> methods() {
  // The base class supplies the shared methods, bound to this type; only the report's own are
  // added here.
  auto list = VXCrashLogFile::methods<Self>();
  list.insert(list.end(), {
                              {"isIPSCrashLog", &Self::isIPSCrashLog},
                              {"logContentExtractAppVersion:shortAppVersion:", &extractInto},
                          });
  return list;
}

}  // namespace

VX_CLASS(VXNativeCrashLog,
         .protocols = {"VXCrashLog"},
         .instanceMethods = methods(),
         .classMethods = {
             {"fileNameExtensionCrash", &Self::fileNameExtensionCrash},
             {"fileNameExtensionIPS", &Self::fileNameExtensionIPS},
             {"fileNameExtensions", &Self::fileNameExtensions},
             {"isValidCrashLogAtPath:", [](const std::optional<std::string>& path) { return path && Self::isValidCrashLogAtPath(*path); }},
             {"validCrashLogsInDirectoryPath:fileManager:",
              [](const std::optional<std::string>& path, const objc::Ref<VXFileManager>& files) {
                // A nil path gives an empty list, just as the check above answers false for it.
                return path ? Self::validCrashLogsInDirectoryPath(*path, files) : std::vector<objc::Ref<Self>>{};
              }},
         });

objc::Ref<VXNativeCrashLog> VXNativeCrashLog::open(std::string path, objc::Ref<VXFileManager> fileManager) {
  // Construction alone leaves the log without a file; the init call below has to follow before
  // use.
  auto log = std::make_shared<VXNativeCrashLog>();
  log->initWithLogFilePath(std::move(path), std::move(fileManager));
  return log;
}

void VXNativeCrashLog::initWithLogFilePath(std::string path, objc::Ref<VXFileManager> fileManager) {
  // The date must be taken first, because the next line moves the path away.
  const auto nameDate = timestampFromLogFileName(vx_lastPathComponent(path));
  openFile(std::move(path), std::move(fileManager), nameDate);
}

bool VXNativeCrashLog::isIPSCrashLog() const {
  const auto path = logFilePath();
  // Case matters: a name ending in "IPS" is read as classic text.
  return path && path->ends_with("ips");
}

bool VXNativeCrashLog::logContentExtract(std::optional<std::string>* appVersion,
                                         std::optional<std::string>* shortAppVersion) {
  const auto content = logContent();
  // Unreadable content and a report without versions both return false and leave the outputs
  // untouched.
  if (!content) return false;
  const auto versions = isIPSCrashLog() ? crashlog::versionsFromIPSReport(*content)
                                        : crashlog::versionsFromClassicReport(*content);
  if (!versions) return false;
  // A version can be partly known: "Version: 6.0.1" has no parentheses, so only appVersion is
  // replaced and shortAppVersion keeps the caller's value.
  if (appVersion && versions->appVersion) *appVersion = versions->appVersion;
  if (shortAppVersion && versions->shortAppVersion) *shortAppVersion = versions->shortAppVersion;
  return true;
}

const std::string& VXNativeCrashLog::fileNameExtensionCrash() {
  static const std::string extension = "crash";
  return extension;
}

const std::string& VXNativeCrashLog::fileNameExtensionIPS() {
  static const std::string extension = "ips";
  return extension;
}

const std::vector<std::string>& VXNativeCrashLog::fileNameExtensions() {
  static const std::vector<std::string> extensions{fileNameExtensionCrash(), fileNameExtensionIPS()};
  return extensions;
}

bool VXNativeCrashLog::isValidCrashLogAtPath(std::string_view path) {
  const std::string name = vx_lastPathComponent(path);
  if (!crashlog::hasPrefixIgnoringCase(name, programName)) return false;
  // The 11 stands for one separator and the ten characters of the day, so "Corvix-2026-12-18" with
  // 17 characters is the shortest name accepted.
  if (crashlog::characterCount(name) < programName.size() + 11) return false;
  // The separator is skipped without a look at what it is. Counting characters instead of bytes
  // lets it be a multi-byte one.
  const std::string_view rest = crashlog::droppingCharacters(name, programName.size() + 1);
  // What remains after ten characters is subtracted from the whole, which gives the byte length of
  // the day.
  const std::string_view day = rest.substr(0, rest.size() - crashlog::droppingCharacters(rest, 10).size());
  const auto date = crashlog::dateWithPattern(day, "yyyy-MM-dd");
  // The comparison is strict: 2022-01-25 is refused and 2022-01-26 accepted.
  return date && *date > earliestValidDate();
}

std::optional<ns::Date> VXNativeCrashLog::timestampFromLogFileName(std::string_view name, std::string_view namePrefix) {
  // Only the prefix's length is used, its letters are not compared; "Other-" has six characters
  // too, so such a name still yields a date.
  const std::size_t prefixLength = crashlog::characterCount(namePrefix);
  if (crashlog::characterCount(name) <= prefixLength) return std::nullopt;
  std::string rest(crashlog::droppingCharacters(name, prefixLength));
  for (const auto& extension : fileNameExtensions()) rest = crashlog::removingLastExtension(std::move(rest), extension);
  // Empty pieces are dropped, so a leading "_" does no harm: "_2026-12-18-090503_hostname" gives
  // "2026-12-18-090503" first.
  const auto parts = crashlog::nonEmptyPieces(rest, '_');
  if (parts.empty()) return std::nullopt;
  const auto pieces = crashlog::nonEmptyPieces(parts[0], '-');
  // Year, month, day and time are needed; a name with the day alone has no timestamp.
  if (pieces.size() < 4) return std::nullopt;
  std::int64_t date[3];
  for (int i = 0; i < 3; ++i) {
    const auto n = crashlog::strictInteger(pieces[static_cast<std::size_t>(i)]);
    if (!n) return std::nullopt;
    date[i] = *n;
  }
  const std::string_view time = pieces[3];
  // Six characters guarantee two each for hour, minute and second below. Further ones are ignored,
  // so "09050377" reads as 09:05:03.
  if (crashlog::characterCount(time) < 6) return std::nullopt;
  std::int64_t clock[3];
  std::string_view digits = time;
  for (int i = 0; i < 3; ++i) {
    // Each round cuts two characters off the front: "090503" gives 9, then 5, then 3.
    const std::string_view after = crashlog::droppingCharacters(digits, 2);
    const auto n = crashlog::strictInteger(digits.substr(0, digits.size() - after.size()));
    if (!n) return std::nullopt;
    clock[i] = *n;
    digits = after;
  }
  // Values outside the calendar, such as hour 25 or 30 February, give nothing.
  return crashlog::gregorianDate(date[0], date[1], date[2], clock[0], clock[1], clock[2]);
}

namespace crashlog {

std::optional<ReportVersions> versionsFromIPSReport(std::string_view text) {
  const std::string_view line = firstLine(text);
  // With exceptions off, a malformed line yields a discarded value, which is no object and is
  // turned away by the next check.
  const nlohmann::json header = nlohmann::json::parse(line, nullptr, false);
  if (!header.is_object()) return std::nullopt;
  const auto app = header.find("app_version");
  const auto build = header.find("build_version");
  if (app == header.end() || build == header.end() || !app->is_string() || !build->is_string()) return std::nullopt;
  // The build number goes into appVersion and the marketing version into shortAppVersion, the same
  // order as in "6.0.1 (60001)" read below.
  return ReportVersions{build->get<std::string>(), app->get<std::string>()};
}

std::optional<ReportVersions> versionsFromClassicReport(std::string_view text) {
  constexpr std::string_view label = "Version:";
  // A line feed after a carriage return is part of one CR LF character, which is no line feed.
  std::vector<std::string_view> lines;
  // The index runs one past the end so that a last line without a line feed is collected too.
  for (std::size_t start = 0, i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (text[i] != '\n' || (i > 0 && text[i - 1] == '\r'))) continue;
    if (i > start) lines.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  for (const std::string_view line : lines) {
    if (!line.starts_with(label)) continue;
    const std::string_view value = trimmedSpaces(line.substr(label.size()));
    // The whole value counts as appVersion until a complete pair of parentheses replaces it;
    // "6.0.1 (60001" therefore stays as it is.
    ReportVersions versions{std::string(value), std::nullopt};
    const auto open = value.find('(');
    if (open != std::string_view::npos) {
      versions.shortAppVersion = std::string(trimmedSpaces(value.substr(0, open)));
      // The search starts at the opening parenthesis, so an earlier ")" is ignored. In "6.0.1
      // (60001)" they sit at 6 and 12, which leaves 12 - 6 - 1 = 5 characters.
      const auto close = value.find(')', open);
      if (close != std::string_view::npos) versions.appVersion = std::string(trimmedSpaces(value.substr(open + 1, close - open - 1)));
    }
    // The first matching line decides, even when its value is empty.
    return versions;
  }
  return std::nullopt;
}

}  // namespace crashlog
