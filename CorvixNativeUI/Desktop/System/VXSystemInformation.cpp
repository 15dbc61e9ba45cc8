/*
 * Answers questions about the machine and its user, mostly through a replaceable set of sources
 * that is asked again on each call. Files are read whole and trimmed, the user comes from the
 * password database, and language and locale come from a settings container. The login shell has a
 * chain of sources, each tried only when the one before gave nothing usable. The text report is
 * put together from the same public methods.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemInformation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/MachineAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSystemInformation,
         .instanceMethods =
             {
                 {"osVersion", &VXSystemInformation::osVersion},
                 {"systemUUID", &VXSystemInformation::systemUUID},
                 {"modelIdentifier", &VXSystemInformation::modelIdentifier},
                 {"cpuBrand", &VXSystemInformation::cpuBrand},
                 {"screenCount", &VXSystemInformation::screenCount},
                 {"currentLanguage", &VXSystemInformation::currentLanguage},
                 {"currentLocale", &VXSystemInformation::currentLocale},
                 {"defaultShell", &VXSystemInformation::defaultShell},
                 {"computerName", &VXSystemInformation::computerName},
                 {"userName", &VXSystemInformation::userName},
                 {"fullUserName", &VXSystemInformation::fullUserName},
                 {"description", &VXSystemInformation::description},
             },
         .classMethods = {{"default", &VXSystemInformation::defaultInformation}});

namespace {

// Reads until the stream ends, so no size is needed beforehand; files under /proc report a size of
// 0. An empty file gives an empty string, while one that cannot be opened gives nothing.
std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return bytes.str();
}

// Without the cast, bytes from 0x80 up would be negative where char is signed, and letters such as
// "é" (0xC3 0xA9) would count as control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Removes matching bytes from both ends only; those inside stay. Text made up wholly of them
// becomes empty.
std::string trimmed(std::string_view text, auto&& trim) {
  while (!text.empty() && trim(text.front())) text.remove_prefix(1);
  while (!text.empty() && trim(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The entry's pointers lead into the local buffer, so each field is copied into a string before
// returning.
std::optional<VXSystemUser> userFromDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when no entry matches the user, and then leaves found null, so both
  // are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  const std::string_view gecos = entry.pw_gecos ? entry.pw_gecos : "";
  // "Alice Example,Room 1" gives "Alice Example"; without a comma find returns npos and substr
  // takes the whole text.
  return VXSystemUser{entry.pw_name ? entry.pw_name : "", std::string(gecos.substr(0, gecos.find(','))),
                      entry.pw_shell ? entry.pw_shell : ""};
}

}  // namespace

// The model and cpuInfo paths are not named here and so keep the defaults of the struct. The UUID
// paths are settled when this runs, whereas the functions are called for each question.
VXSystemInformationSources VXSystemInformationSources::machine() {
  return {
      .osVersion = [] { return ns::ProcessInfo::processInfo().operatingSystemVersionString(); },
      .systemUUID = vx_systemUUIDSources(),
      .user = userFromDatabase,
      .directoryTool = [] { return vx_pathOfCommandInEnvironment("dscl"); },
      .hostName = [] { return ns::ProcessInfo::processInfo().hostName(); },
      .settings = nullptr,
  };
}

// Built on the first call and shared from then on; initialising a local static is thread-safe.
const objc::Ref<VXSystemInformation>& VXSystemInformation::defaultInformation() {
  static const objc::Ref<VXSystemInformation> instance = make();
  return instance;
}

// Calling an empty std::function throws, so an absent source is tested for first.
std::string VXSystemInformation::osVersion() const { return sources_.osVersion ? sources_.osVersion() : ""; }

std::optional<ns::UUID> VXSystemInformation::systemUUID() const { return vx_systemUUID(sources_.systemUUID); }

std::string VXSystemInformation::modelIdentifier() const {
  const auto bytes = readFile(sources_.model);
  if (!bytes || !ns::text::isValidUTF8(*bytes)) return "";
  // Trimming after the check cannot split a character, as control bytes never occur inside a
  // longer UTF-8 sequence. Spaces at the ends are kept.
  return trimmed(*bytes, isControl);
}

std::string VXSystemInformation::cpuBrand() const {
  const auto text = readFile(sources_.cpuInfo);
  if (!text) return "";
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first colon only, so a value may hold further colons.
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    // The whole key must match: "model name\t: X" is taken, while "model\t\t: 85" is passed over.
    if (trimmed(std::string_view(line).substr(0, colon), isSpace) != "model name") continue;
    const std::string value = trimmed(std::string_view(line).substr(colon + 1), [](char c) { return c == ' ' || isControl(c); });
    // The first matching line decides, even when its value is empty or invalid; later processors
    // are not tried.
    return ns::text::isValidUTF8(value) ? value : "";
  }
  return "";
}

std::int64_t VXSystemInformation::screenCount() const {
  // Screens are asked for directly and not through sources_, so a test has to replace them in
  // ns::Screen.
  return static_cast<std::int64_t>(ns::Screen::screens().size());
}

objc::Ref<VXUserDefaultsDataContainer> VXSystemInformation::settings() const {
  // The standard container is looked up at the time of the call, not when the object is made.
  return sources_.settings ? sources_.settings : VXUserDefaultsDataStore::standard()->container();
}

std::string VXSystemInformation::currentLanguage() const { return settings()->vx_currentLanguage().value_or("en"); }

std::string VXSystemInformation::currentLocale() const { return settings()->vx_currentLocale().value_or("en_US"); }

// An empty optional means "ask the next source". The order matters for cost too: the directory
// tool's process is started only when the user database has no usable shell.
std::string VXSystemInformation::defaultShell() const {
  if (auto shell = defaultShellFromUserDatabase()) return *shell;
  if (auto shell = defaultShellFromDirectoryTool()) return *shell;
  if (auto shell = defaultShellFromEnvironment()) return *shell;
  return "/bin/bash";
}

std::optional<std::string> VXSystemInformation::defaultShellFromUserDatabase() const {
  const auto user = sources_.user ? sources_.user() : std::nullopt;
  // A blank shell field counts as no answer, so that the chain goes on.
  if (!user || vx_isNilOrEmptyOrWhitespace(std::string_view(user->shell))) return std::nullopt;
  return user->shell;
}

std::optional<std::string> VXSystemInformation::defaultShellFromDirectoryTool() const {
  const auto tool = sources_.directoryTool ? sources_.directoryTool() : std::nullopt;
  const auto name = userName();
  // With an empty name the path would be just "/Users/", which names no user's record.
  if (!tool || name.empty()) return std::nullopt;
  const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath(*tool));
  // The user's record: the directory's path of it is "/Users/" and the short name.
  configuration->setArguments(std::vector<std::string>{".", "-read", "/Users/" + name, "UserShell"});
  configuration->setTimeout(directoryToolTimeout);
  const auto result = VXSynchronousProcess::startedProcess(configuration);
  // This covers a tool that could not be started; one that runs but prints nothing usable is
  // caught by the checks below.
  if (result->startError()) return std::nullopt;
  const auto output = result->standardOutString();
  if (!output) return std::nullopt;
  // "UserShell: /usr/bin/fish\n" becomes "/usr/bin/fish". Spaces are not trimmed here, so output
  // of " \t" leaves " ", which the blank check below rejects.
  auto shell = trimmed(vx_trimmingPrefix(*output, "UserShell: "), [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
  if (vx_isNilOrEmptyOrWhitespace(std::string_view(shell))) return std::nullopt;
  return shell;
}

std::optional<std::string> VXSystemInformation::defaultShellFromEnvironment() const {
  const char* shell = std::getenv("SHELL");
  // The null test must come first, as a string_view cannot be built from a null pointer.
  if (!shell || vx_isNilOrEmptyOrWhitespace(std::string_view(shell))) return std::nullopt;
  return shell;
}

std::string VXSystemInformation::computerName() const { return sources_.hostName ? sources_.hostName() : ""; }

// No user and a user without a name both give an empty string; the directory tool lookup relies on
// this to give up.
std::string VXSystemInformation::userName() const {
  const auto user = sources_.user ? sources_.user() : std::nullopt;
  return user ? user->shortName : "";
}

std::string VXSystemInformation::fullUserName() const {
  const auto user = sources_.user ? sources_.user() : std::nullopt;
  return user ? user->fullName : "";
}

// The placeholders are filled in argument order, so a new line needs its value in the same
// position. The report may have to wait for the directory tool, through defaultShell. The UUID,
// computer name and user names are left out.
std::string VXSystemInformation::description() const {
  return fmt::format(
      "System Information:\n  OS Version: {}\n  Model: {}\n  Processor: {}\n  Screen Count: {}\n"
      "  Current Language: {}\n  Current Locale: {}\n  Default Shell: {}",
      osVersion(), modelIdentifier(), cpuBrand(), screenCount(), currentLanguage(), currentLocale(), defaultShell());
}
