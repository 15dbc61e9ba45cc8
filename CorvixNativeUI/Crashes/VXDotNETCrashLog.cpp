/*
 * Turns the text of a managed exception into a named log file and finds such files again later. A
 * new log takes one moment both as its timestamp and, formatted, as its file name; saving writes
 * the text under that name. An opened log goes the other way and reads its date back from the
 * name. Validity and date are judged by separate routines with different rules, so a name can pass
 * one and fail the other.
 */
#include "CorvixNativeUI/Crashes/VXDotNETCrashLog.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Crashes/CrashLogDates.h"

namespace {

using Self = VXDotNETCrashLog;

// Nine ASCII characters, so its size in bytes is also its length in characters, which the validity
// check relies on.
constexpr std::string_view prefix = "CrashLog_";

std::vector<objc::MethodDef> methods() {
  auto list = VXCrashLogFile::methods<Self>();
  list.insert(list.end(), {
                              {"initWithDotNETExceptionString:fileManager:",
                               [](Self& self, const std::optional<std::string>& text, const objc::Ref<VXFileManager>& files) {
                                 // Objective-C callers may pass nil for either argument; they get
                                 // nil back rather than a half-filled log.
                                 if (!text || !files) return objc::Value();
                                 self.initWithDotNETExceptionString(*text, files);
                                 return objc::Value(self.self());
                               }},
                              {"saveToDirectoryAtPath:error:", &Self::saveToDirectoryAtPath},
                          });
  return list;
}

// Pads single digits only: 5 gives "05", 12 gives "12", and a year such as 2026 passes unchanged.
std::string twoDigits(std::int32_t n) { return n <= 9 ? fmt::format("0{}", n) : std::to_string(n); }

}  // namespace

VX_CLASS(VXDotNETCrashLog,
         .protocols = {"VXCrashLog"},
         .instanceMethods = methods(),
         .classMethods = {
             {"fileNameExtension", &Self::fileNameExtension},
             {"fileNameExtensions", &Self::fileNameExtensions},
             {"isValidCrashLogAtPath:", [](const std::optional<std::string>& path) { return path && Self::isValidCrashLogAtPath(*path); }},
             {"validCrashLogsInDirectoryPath:fileManager:",
              [](const std::optional<std::string>& path, const objc::Ref<VXFileManager>& files) {
                return path ? Self::validCrashLogsInDirectoryPath(*path, files) : std::vector<objc::Ref<Self>>{};
              }},
         });

objc::Ref<VXDotNETCrashLog> VXDotNETCrashLog::make(std::string exceptionText, objc::Ref<VXFileManager> fileManager) {
  auto log = std::make_shared<VXDotNETCrashLog>();
  log->initWithDotNETExceptionString(std::move(exceptionText), std::move(fileManager));
  return log;
}

objc::Ref<VXDotNETCrashLog> VXDotNETCrashLog::open(std::string path, objc::Ref<VXFileManager> fileManager) {
  auto log = std::make_shared<VXDotNETCrashLog>();
  log->initWithLogFilePath(std::move(path), std::move(fileManager));
  return log;
}

void VXDotNETCrashLog::initWithDotNETExceptionString(std::string exceptionText, objc::Ref<VXFileManager> fileManager) {
  setFileManager(std::move(fileManager));
  // The clock is read once, so the timestamp and the name cannot fall into different seconds.
  const ns::Date now = ns::Date::now();
  setTimestamp(now);
  setLogFileName(logFileNameFromTimestamp(now));
  setContent(std::move(exceptionText));
}

void VXDotNETCrashLog::initWithLogFilePath(std::string path, objc::Ref<VXFileManager> fileManager) {
  // Must come before the next line, which moves the path away. A name without a readable date
  // passes on an empty one.
  const auto nameDate = timestampFromLogFileName(vx_lastPathComponent(path));
  openFile(std::move(path), std::move(fileManager), nameDate);
}

ns::Result<std::string> VXDotNETCrashLog::saveToDirectoryAtPath(const std::string& directoryPath) {
  const auto name = logFileName();
  if (!name || name->empty()) return ns::failure(vx_errorWithDescription("No logFileName provided"));
  if (name->find('/') != std::string::npos || name->find('\0') != std::string::npos || *name == "." || *name == "..")
    return ns::failure(vx_errorWithDescription("Invalid logFileName provided"));
  // Asked for after the name checks, so a refused name never leads to reading a file.
  const auto content = logContent();
  if (!content) return ns::failure(vx_errorWithDescription("No logContent provided"));
  const std::string target = vx_appendingPathComponent(directoryPath, *name);
  if (!fileManager()) return ns::failure(vx_errorWithDescription("No fileManager provided"));
  if (auto written = fileManager()->writeContentsOfString(*content, target, true); !written)
    return ns::failure(written.error());
  return target;
}

const std::string& VXDotNETCrashLog::fileNameExtension() {
  static const std::string extension = "cmclog";
  return extension;
}

const std::vector<std::string>& VXDotNETCrashLog::fileNameExtensions() {
  static const std::vector<std::string> extensions{fileNameExtension()};
  return extensions;
}

bool VXDotNETCrashLog::isValidCrashLogAtPath(std::string_view path) {
  const std::string name = vx_lastPathComponent(path);
  if (!crashlog::hasPrefixIgnoringCase(name, prefix)) return false;
  // A stamp has 19 characters, as in 18.12.2026_09.05.03, so a name needs at least 9 + 19 = 28.
  if (crashlog::characterCount(name) < prefix.size() + 19) return false;
  const std::string_view rest = crashlog::droppingCharacters(name, prefix.size());
  // Subtracting what is left after 19 characters gives the stamp's length in bytes, which can
  // exceed 19 when the name holds non-ASCII characters. The text after the stamp is not looked at,
  // so "_copy.cmclog" passes.
  const std::string_view afterStamp = crashlog::droppingCharacters(rest, 19);
  const std::string_view stamp = rest.substr(0, rest.size() - afterStamp.size());
  return crashlog::dateWithPattern(stamp, "dd.MM.yyyy_HH.mm.ss").has_value();
}

std::string VXDotNETCrashLog::logFileNameFromTimestamp(ns::Date timestamp) {
  const auto t = crashlog::gregorianComponents(timestamp);
  return fmt::format("{}{}.{}.{}_{}.{}.{}.{}", prefix, twoDigits(t.day), twoDigits(t.month), twoDigits(t.year),
                     twoDigits(t.hour), twoDigits(t.minute), twoDigits(t.second), fileNameExtension());
}

std::optional<ns::Date> VXDotNETCrashLog::timestampFromLogFileName(std::string_view name, std::string_view namePrefix) {
  if (crashlog::characterCount(name) <= crashlog::characterCount(namePrefix)) return std::nullopt;
  // The prefix is skipped by length, not compared. The extension goes only in its exact case:
  // ".CMCLOG" stays, the time half then has four pieces, and the name gives no date.
  const std::string rest = crashlog::removingLastExtension(
      std::string(crashlog::droppingCharacters(name, crashlog::characterCount(namePrefix))), fileNameExtension());
  const auto halves = crashlog::nonEmptyPieces(rest, '_');
  // A suffix such as "_copy" makes a third piece and ends the attempt.
  if (halves.size() != 2) return std::nullopt;
  const auto date = crashlog::nonEmptyPieces(halves[0], '.');
  const auto time = crashlog::nonEmptyPieces(halves[1], '.');
  if (date.size() != 3 || time.size() != 3) return std::nullopt;
  // Single digits are accepted here, unlike in the validity check: 9.5.3 reads as 09:05:03.
  std::int64_t numbers[6];
  const std::string_view pieces[6] = {date[0], date[1], date[2], time[0], time[1], time[2]};
  for (int i = 0; i < 6; ++i) {
    const auto n = crashlog::strictInteger(pieces[i]);
    if (!n) return std::nullopt;
    numbers[i] = *n;
  }
  // The name runs day, month, year, so the first three numbers are passed in reverse. An
  // impossible day such as 31.02 gives no date.
  return crashlog::gregorianDate(numbers[2], numbers[1], numbers[0], numbers[3], numbers[4], numbers[5]);
}
