/*
 * Checks the port listing against a made-up sysfs tree, and the runtime's selectors against the
 * registered class. Passing a temporary folder as the root keeps the machine's own ports out of
 * the listing test.
 */
#include "CorvixNativeUI/Desktop/Hardware/SerialPort/VXSerialPort.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(VXSerialPortTests, ListsDeviceBackedPortsWithTheirDevicePath) {
  TemporaryFolder folder;
  const auto tty = folder.path() / "class/tty";
  // Three ttys are set up, of which one may be listed: console has no device link, and ttyS0 has
  // one but reports type 0.
  std::filesystem::create_directories(folder.path() / "devices/usb");
  for (const char* name : {"ttyUSB0", "ttyS0", "console"}) std::filesystem::create_directories(tty / name);
  std::filesystem::create_directory_symlink(folder.path() / "devices/usb", tty / "ttyUSB0/device");
  std::filesystem::create_directory_symlink(folder.path() / "devices/usb", tty / "ttyS0/device");
  std::ofstream(tty / "ttyS0/type") << "0\n";

  const auto ports = VXSerialPort::serialPorts(folder.path());
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0]->name(), "ttyUSB0");
  EXPECT_EQ(ports[0]->path(), "/dev/ttyUSB0");

  // The class folder is recreated empty, so this covers a folder without entries, not a missing
  // folder.
  std::filesystem::remove_all(tty);
  std::filesystem::create_directories(tty);
  EXPECT_TRUE(VXSerialPort::serialPorts(folder.path()).empty());
}

TEST(VXSerialPortTests, TheRuntimeFormsAnswerAnArrayAndKeepTheGivenValues) {
  const objc::Value list = objc::send(objc::getClass("VXSerialPort"), "serialPorts");
  ASSERT_NE(list.array(), nullptr);
  // The space in the path shows that the initializer neither trims nor escapes.
  const objc::Value port =
      objc::send(objc::send(objc::getClass("VXSerialPort"), "alloc"), "initWithName:path:", "ttyX", "/dev/x y");
  EXPECT_EQ(objc::send<std::string>(port, "name"), "ttyX");
  EXPECT_EQ(objc::send<std::string>(port, "path"), "/dev/x y");
}

TEST(VXSerialPortDeathTests, APlainInitStopsTheProgram) {
  EXPECT_DEATH(objc::send(objc::getClass("VXSerialPort"), "new"), "VXSerialPort");
}

}  // namespace
