/*
 * Answers questions about the process and its host, mostly by asking the system on each call. The
 * exception is the system version, a stored value behind a mutex, which the version check and the
 * library number both read through operatingSystemVersion(). The descriptive version string comes
 * from os-release and uname instead, so setting the version does not change it. C++ callers and
 * the runtime reach the same shared object.
 */
#include "Platform/Foundation/ProcessInfo.h"

#include "Platform/ObjC/Registration.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

extern char** environ;

namespace ns {

OBJC_CLASS(ProcessInfo, "NSProcessInfo",
         .instanceMethods = {{"processIdentifier", &ProcessInfo::processIdentifier},
                             {"environment", &ProcessInfo::environment},
                             {"operatingSystemVersionString", &ProcessInfo::operatingSystemVersionString},
                             {"hostName", &ProcessInfo::hostName}},
         .classMethods = {{"processInfo", &ProcessInfo::shared}});

const objc::Ref<ProcessInfo>& ProcessInfo::shared() {
  // A local static is built once, on first use, even when several threads arrive together.
  static const objc::Ref<ProcessInfo> instance = std::make_shared<ProcessInfo>();
  return instance;
}

ProcessInfo& ProcessInfo::processInfo() { return *shared(); }

OperatingSystemVersion ProcessInfo::operatingSystemVersion() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void ProcessInfo::setOperatingSystemVersion(OperatingSystemVersion version) {
  std::lock_guard lock(mutex_);
  version_ = version;
}

bool ProcessInfo::isOperatingSystemAtLeastVersion(OperatingSystemVersion version) const {
  // Versions compare by major, then minor, then patch, so 10.15.7 is below 11.0.0. The getter
  // takes the lock, so it must not be held here.
  return operatingSystemVersion() >= version;
}

double ProcessInfo::appKitVersionNumber() const {
  // The library's version at each system release, newest first.
  static constexpr std::array<std::pair<OperatingSystemVersion, double>, 7> releases{{
      {{14, 0, 0}, 2487.0},
      {{13, 0, 0}, 2299.0},
      {{12, 0, 0}, 2113.0},
      {{11, 0, 0}, 2022.0},
      {{10, 15, 0}, 1894.0},
      {{10, 14, 0}, 1671.0},
      {{10, 13, 0}, 1561.0},
  }};
  const auto version = operatingSystemVersion();
  // The order of the table matters, as the first release not above the version wins: 10.15.7
  // passes over 11.0.0 and gives 1894. Versions before 10.13 get the last number.
  for (const auto& [release, number] : releases)
    if (version >= release) return number;
  return 1504.0;
}

std::int64_t ProcessInfo::processIdentifier() const { return ::getpid(); }

std::map<std::string, std::string> ProcessInfo::environment() const {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const auto equals = text.find('=');
    // The first equals sign splits the entry, so "A=b=c" gives A the value "b=c". Entries without
    // a name are skipped.
    if (equals == std::string_view::npos || equals == 0) continue;
    variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return variables;
}

std::string ProcessInfo::operatingSystemVersionString() const {
  utsname names{};
  return operatingSystemVersionText(readOSRelease(), ::uname(&names) == 0 ? names.release : "");
}

std::string ProcessInfo::hostName() const {
  std::array<char, 256> name{};
  // Leaving out the last byte keeps it zero, so the name is terminated even if the call cuts it
  // short.
  if (::gethostname(name.data(), name.size() - 1) != 0) return "";
  return name.data();
}

namespace {

// One shell-style value: quoted with " or ', where a backslash keeps the next character.
std::string unquoted(std::string_view value) {
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
    return std::string(value);
  std::string text;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    // A backslash just before the closing quote has nothing to escape and is kept as it is.
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    text.push_back(value[i]);
  }
  return text;
}

}  // namespace

std::string operatingSystemVersionText(const std::string& osRelease, const std::string& kernelRelease) {
  std::string prettyName;
  std::istringstream lines(osRelease);
  // 12 is the length of "PRETTY_NAME=". If the key appears twice, the last line wins.
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("PRETTY_NAME=")) prettyName = unquoted(std::string_view(line).substr(12));
  // Control characters are dropped from the name. Without the unsigned cast, UTF-8 bytes above
  // 0x7f could count as negative and be dropped too.
  std::erase_if(prettyName, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (kernelRelease.empty()) return prettyName;
  if (prettyName.empty()) return "kernel " + kernelRelease;
  return prettyName + ", kernel " + kernelRelease;
}

std::string readOSRelease(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& candidate : candidates) {
    std::ifstream file(candidate);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  return "";
}

}  // namespace ns
