/*
 * Lists serial ports by walking the kernel's tty class, keeping device-backed entries that are not
 * placeholders, and pairing each with its device node. File system errors are not thrown by the
 * walk; they end or shorten the list.
 */
#include "Platform/Foundation/DeviceRegistry.h"

#include <algorithm>
#include <fstream>

namespace ns {
namespace {

// A port driven by the serial core has a "type"; 0 means no UART answered at its address.
bool placeholderPort(const std::filesystem::path& entry) {
  std::ifstream file(entry / "type");
  // Without a "type" file the port is kept, as it cannot be shown to be a placeholder.
  if (!file) return false;
  long type = -1;
  return (file >> type) && type == 0;
}

}  // namespace

std::vector<SerialDevice> serialDevices(const std::filesystem::path& sysfsRoot, const std::filesystem::path& devRoot) {
  std::vector<SerialDevice> devices;
  std::error_code error;
  for (std::filesystem::directory_iterator it(sysfsRoot / "class/tty", error), end; !error && it != end;
       it.increment(error)) {
    const auto entry = it->path();
    std::error_code ignored;
    if (!std::filesystem::exists(entry / "device", ignored) || placeholderPort(entry)) continue;
    const std::string name = entry.filename().string();
    const auto node = devRoot / name;
    devices.push_back({name, node.string(), std::filesystem::exists(node, ignored)});
  }
  std::ranges::sort(devices, {}, &SerialDevice::name);
  return devices;
}

}  // namespace ns
