/*
 * Checks the connection-status argument classes and the serial-port listing, largely through
 * selectors sent by name, so that registration and argument conversion are tested along with the
 * code behind them. The listing reads a sysfs tree and a device folder built in temporary
 * directories, which keeps its expected results independent of the machine. The last check alone
 * uses the default roots, and so asks for no more than a non-nil answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CorvixNativeApi/SmallClasses/ConnectionStatusArguments.h"
#include "CorvixNativeApi/SmallClasses/HVSerialPort.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(ConnectionStatusArgumentsTests, InitializersFillTheirDefaults) {
  const objc::Value cls(&objc::requireClass("ConnectionStatusArguments"));
  const objc::Value plain = objc::send(cls, "new");
  EXPECT_EQ(objc::send<std::int32_t>(plain, "status"), 0);
  EXPECT_EQ(objc::send<std::string>(plain, "errorMessage"), "");
  // The initializer is sent to the class itself, and the answer is the new object.
  const objc::Value some = objc::send(cls, "initWithStatus:andErrorNumber:", 3, std::int64_t{-7});
  EXPECT_EQ(objc::send<std::int64_t>(some, "errorNumber"), -7);
  EXPECT_EQ(objc::send<std::string>(some, "errorMessage"), "");
  // 1 << 40 does not fit in 32 bits, so an error number narrowed on its way through the bridge
  // would fail here.
  const objc::Value full = objc::send(cls, "argumentsWithStatus:errorNumber:andErrorMessage:", 2, std::int64_t{1} << 40, "refused");
  EXPECT_EQ(objc::send<std::int64_t>(full, "errorNumber"), std::int64_t{1} << 40);
  EXPECT_EQ(objc::send<std::string>(full, "errorMessage"), "refused");
  // A nil message reads back as an empty string.
  EXPECT_EQ(objc::send<std::string>(objc::send(cls, "argumentsWithStatus:errorNumber:andErrorMessage:", 2, 0, objc::Value()),
                                    "errorMessage"),
            "");
  const objc::Value sub = objc::send(objc::Value(&objc::requireClass("ConnectingSubStatusArguments")),
                                     "argumentsWithConnectingSubStatus:", 5);
  EXPECT_EQ(objc::send<std::int32_t>(sub, "connectingSubStatus"), 5);
}

// A sysfs tty class of the test's own: USB and platform ports, placeholders and device-less entries.
TEST(HVSerialUtilsTests, PortsWithADeviceAndANodeComeInNameOrderAtMost32) {
  TemporaryFolder sys, dev;
  const auto tty = sys.path() / "class/tty";
  // The device is a symlink to a folder elsewhere in the tree, as in sysfs; without a type
  // argument the entry gets no type file at all.
  const auto add = [&](const std::string& name, bool device, bool node, const char* type = nullptr) {
    std::filesystem::create_directories(tty / name);
    if (device) {
      std::filesystem::create_directories(sys.path() / "devices" / name);
      std::filesystem::create_directory_symlink(sys.path() / "devices" / name, tty / name / "device");
    }
    if (type) std::ofstream(tty / name / "type") << type << "\n";
    if (node) std::ofstream(dev.path() / name) << "";
  };
  add("ttyUSB1", true, true);
  add("ttyUSB0", true, true);
  // ttyS0 and ttyS1 differ only in their type file: "0" keeps a port out of the list although it
  // has both device and node, "4" does not.
  add("ttyS0", true, true, "0");
  add("ttyS1", true, true, "4");
  add("tty1", false, true);
  add("ttyACM0", true, false);
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& port : HVSerialUtils::ttyPorts(sys.path(), dev.path())) found.push_back(port->name() + "=" + port->path());
    return found;
  };
  const std::string d = dev.path().string();
  EXPECT_EQ(names(), (std::vector<std::string>{"ttyS1=" + d + "/ttyS1", "ttyUSB0=" + d + "/ttyUSB0", "ttyUSB1=" + d + "/ttyUSB1"}));
  // Forty more ports join the three listed above, 43 in all, so the limit of 32 has to cut the
  // list.
  for (int i = 10; i < 50; ++i) add("ttyX" + std::to_string(i), true, true);
  EXPECT_EQ(HVSerialUtils::ttyPorts(sys.path(), dev.path()).size(), 32u);
  EXPECT_TRUE(HVSerialUtils::ttyPorts(sys.path() / "missing", dev.path()).empty());
  const auto port = objc::send(objc::Value(&objc::requireClass("HVSerialPort")), "serialPortWithName:andPath:", "ttyS9", "/dev/ttyS9");
  EXPECT_EQ(objc::send<std::string>(port, "path"), "/dev/ttyS9");
  EXPECT_FALSE(objc::send(objc::Value(&objc::requireClass("HVSerialUtils")), "ttyPorts").isNil());
}

}  // namespace
