/*
 * Finds the machine's UUID by trying a list of files in order and taking the first whose first
 * line parses as one. A file that cannot be opened, is empty or holds other text passes the turn
 * to the next, so failure shows only as an empty result.
 */
#include "Platform/Foundation/MachineIdentity.h"

#include <cctype>
#include <fstream>
#include <string>

namespace ns {

namespace {

std::optional<UUID> readUUID(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string text;
  if (!file || !std::getline(file, text)) return std::nullopt;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  // The cuts fall after digits 8, 12, 16 and 20, which gives the 8-4-4-4-12 grouping; text of
  // another length goes to the parser unchanged.
  if (text.size() == 32)  // a machine id: the same digits without the hyphens
    text = text.substr(0, 8) + "-" + text.substr(8, 4) + "-" + text.substr(12, 4) + "-" + text.substr(16, 4) + "-" +
           text.substr(20);
  return UUID::fromString(text);
}

}  // namespace

const std::vector<std::filesystem::path>& systemUUIDSources() {
  static const std::vector<std::filesystem::path> sources{"/sys/class/dmi/id/product_uuid", "/etc/machine-id"};
  return sources;
}

std::optional<UUID> systemUUID(const std::vector<std::filesystem::path>& sources) {
  for (const auto& source : sources)
    if (auto uuid = readUUID(source)) return uuid;
  return std::nullopt;
}

}  // namespace ns
