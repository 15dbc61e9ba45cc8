#include "CorvixNativeUI/Core/Extensions/MachineAdditions.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/ObjC/Registration.h"

namespace {

std::optional<ns::UUID> readUUID(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string text;
  if (!file || !std::getline(file, text)) return std::nullopt;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.size() == 32)  // a machine id: the same digits without the hyphens
    text = text.substr(0, 8) + "-" + text.substr(8, 4) + "-" + text.substr(12, 4) + "-" + text.substr(16, 4) + "-" +
           text.substr(20);
  return ns::UUID::fromString(text);
}

const objc::CategoryRegistration uuidCategory{{
    .className = "NSUUID",
    .classMethods = {{"vx_systemUUID", [] { return vx_systemUUID(); }}},
}};

const objc::CategoryRegistration calendarCategory{{
    .className = "NSCalendar",
    .classMethods = {{"vx_gregorianCalendar", [] { return vx_gregorian(); }}},
}};

const objc::CategoryRegistration processInfoCategory{{
    .className = "NSProcessInfo",
    .instanceMethods =
        {
            {"vx_environmentPath", [](const objc::Value&) { return vx_environmentPath(); }},
            {"vx_environmentPaths", [](const objc::Value&) { return vx_environmentPaths(); }},
            {"vx_pathOfCommandInEnvironment:",
             [](const objc::Value&, const std::string& command) { return vx_pathOfCommandInEnvironment(command); }},
        },
}};

}  // namespace

const std::vector<std::filesystem::path>& vx_systemUUIDSources() {
  static const std::vector<std::filesystem::path> sources{"/sys/class/dmi/id/product_uuid", "/etc/machine-id"};
  return sources;
}

std::optional<ns::UUID> vx_systemUUID(const std::vector<std::filesystem::path>& sources) {
  for (const auto& source : sources)
    if (auto uuid = readUUID(source)) return uuid;
  return std::nullopt;
}

objc::Ref<ns::Calendar> vx_gregorian() { return ns::Calendar::make("gregorian"); }

std::optional<std::string> vx_environmentPath() {
  const char* path = std::getenv("PATH");
  return path ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<std::vector<std::string>> vx_environmentPaths() {
  const auto path = vx_environmentPath();
  if (!path) return std::nullopt;
  std::vector<std::string> folders;
  std::stringstream pieces(*path);
  for (std::string piece; std::getline(pieces, piece, ':');)
    if (!piece.empty()) folders.push_back(piece);
  return folders;
}

std::optional<std::string> vx_pathOfCommandInEnvironment(const std::string& command) {
  const auto folders = vx_environmentPaths();
  if (!folders || command.empty()) return std::nullopt;
  for (const auto& folder : *folders) {
    // A relative entry would make the answer depend on the current folder.
    if (!folder.starts_with('/')) continue;
    const auto candidate = std::filesystem::path(folder) / command;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return std::nullopt;
}
