#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Base/UUID.h"

// Where the machine's identity is read, first source first: the firmware's product UUID, then the
// system's machine id (32 hexadecimal digits, read as a UUID).
const std::vector<std::filesystem::path>& vx_systemUUIDSources();

// The machine's hardware UUID, read anew at every call; nothing when no source gives one.
std::optional<ns::UUID> vx_systemUUID(const std::vector<std::filesystem::path>& sources = vx_systemUUIDSources());

// A new Gregorian calendar with the process's defaults.
objc::Ref<ns::Calendar> vx_gregorian();

// The text of "PATH", nothing when it is not set.
std::optional<std::string> vx_environmentPath();
// The folders of "PATH" in order, without empty pieces; nothing when it is not set.
std::optional<std::vector<std::string>> vx_environmentPaths();
// The first executable regular file of that name in an absolute folder of "PATH".
std::optional<std::string> vx_pathOfCommandInEnvironment(const std::string& command);
