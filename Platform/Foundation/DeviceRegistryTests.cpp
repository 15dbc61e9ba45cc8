/*
 * Builds a small imitation of the sysfs and device folders and checks which entries serialDevices
 * reports. SerialTree creates the entries, and the tests pass its two roots in place of the
 * system's own, so the machine's real ports play no part.
 */
#include "Platform/Foundation/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

// A tty class as sysfs lays it out: each entry a folder, "device" a link to the bus device.
class SerialTree {
 public:
  explicit SerialTree(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(root_ / "sys/class/tty");
    std::filesystem::create_directories(root_ / "sys/devices/bus");
    std::filesystem::create_directories(root_ / "dev");
  }
  void add(const std::string& name, bool device, std::optional<int> type = std::nullopt, bool node = true) {
    const auto entry = root_ / "sys/class/tty" / name;
    std::filesystem::create_directories(entry);
    // All entries share one target, since serialDevices only asks whether "device" exists; the
    // target must exist too, because that check follows links.
    if (device) std::filesystem::create_directory_symlink(root_ / "sys/devices/bus", entry / "device");
    if (type) std::ofstream(entry / "type") << *type << "\n";
    if (node) std::ofstream(root_ / "dev" / name) << "";
  }
  std::filesystem::path sys() const { return root_ / "sys"; }
  std::filesystem::path dev() const { return root_ / "dev"; }

 private:
  std::filesystem::path root_;
};

TEST(DeviceRegistryTests, SerialPortsAreTheDeviceBackedTTYsWithARealUART) {
  TemporaryFolder folder;
  SerialTree tree(folder.path());
  tree.add("ttyUSB0", true);
  tree.add("ttyS0", true, 0);   // a fixed 8250 port without a UART
  tree.add("ttyS1", true, 4);   // a 16550A
  tree.add("tty0", false);      // a virtual console
  // This port has neither a type nor a node: it is still listed, but with hasNode false.
  tree.add("ttyACM0", true, std::nullopt, false);
  const auto dev = tree.dev().string();
  // The expected order is by name, not the order of adding.
  EXPECT_EQ(serialDevices(tree.sys(), tree.dev()),
            (std::vector<SerialDevice>{{"ttyACM0", dev + "/ttyACM0", false},
                                       {"ttyS1", dev + "/ttyS1", true},
                                       {"ttyUSB0", dev + "/ttyUSB0", true}}));
}

TEST(DeviceRegistryTests, AMissingOrEmptyTreeHasNoPorts) {
  TemporaryFolder folder;
  // Here the tty class folder does not exist at all; below it exists but is empty.
  EXPECT_TRUE(serialDevices(folder.path() / "none").empty());
  SerialTree tree(folder.path());
  EXPECT_TRUE(serialDevices(tree.sys(), tree.dev()).empty());
}

}  // namespace
}  // namespace ns
