#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "Platform/Base/UUID.h"

namespace ns {

// Where the machine's identity is read, first source first: the firmware's product UUID, then the
// system's machine id (32 hexadecimal digits, read as a UUID).
const std::vector<std::filesystem::path>& systemUUIDSources();

// The machine's hardware UUID, read anew at every call; nothing when no source gives one.
std::optional<UUID> systemUUID(const std::vector<std::filesystem::path>& sources = systemUUIDSources());

}  // namespace ns
