#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ns {

// A serial port as the kernel lists it in its tty class.
struct SerialDevice {
  std::string name;   // the tty name ("ttyUSB0")
  std::string path;   // its device node, the "/dev" root and the name
  bool hasNode = false;  // whether that node exists
  friend bool operator==(const SerialDevice&, const SerialDevice&) = default;
};

// The serial ports under the sysfs root's tty class, by name: entries backed by a device (a
// "device" link), without the fixed 8250 placeholders that have no UART behind them (a "type" of
// 0). Both roots are seams for tests; a missing or unreadable tree gives an empty list.
std::vector<SerialDevice> serialDevices(const std::filesystem::path& sysfsRoot = "/sys",
                                        const std::filesystem::path& devRoot = "/dev");

}  // namespace ns
