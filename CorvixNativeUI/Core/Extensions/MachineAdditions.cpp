/*
 * Answers questions about the machine and the process's environment through free functions, which
 * the registrations also offer under Objective-C selectors. The path functions build on each
 * other: the command search walks the split list, which is made from the raw text of "PATH". Each
 * call reads the variable anew, and an unset one travels up the chain as no value.
 */
#include "CorvixNativeUI/Core/Extensions/MachineAdditions.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/MachineIdentity.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration uuidCategory{{
    .className = "NSUUID",
    .classMethods = {{"vx_systemUUID", [] { return vx_systemUUID(); }}},
}};

const objc::CategoryRegistration calendarCategory{{
    .className = "NSCalendar",
    .classMethods = {{"vx_gregorianCalendar", [] { return vx_gregorian(); }}},
}};

// The receiver is ignored, since the environment belongs to the whole process.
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

const std::vector<std::filesystem::path>& vx_systemUUIDSources() { return ns::systemUUIDSources(); }

std::optional<ns::UUID> vx_systemUUID(const std::vector<std::filesystem::path>& sources) {
  return ns::systemUUID(sources);
}

objc::Ref<ns::Calendar> vx_gregorian() { return ns::Calendar::make("gregorian"); }

std::optional<std::string> vx_environmentPath() {
  const char* path = std::getenv("PATH");
  // The text is copied because a later `setenv` may invalidate the pointer.
  return path ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<std::vector<std::string>> vx_environmentPaths() {
  const auto path = vx_environmentPath();
  if (!path) return std::nullopt;
  std::vector<std::string> folders;
  std::stringstream pieces(*path);
  // "/a::/b:" gives "/a", an empty piece and "/b"; the empty one is dropped.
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
    // Folders can carry the execute bit too, hence the test for a regular file. With the error
    // argument, an unreadable entry counts as no match and does not throw.
    if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return std::nullopt;
}
