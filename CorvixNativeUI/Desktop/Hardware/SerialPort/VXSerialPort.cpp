/*
 * Registers the serial-port object with the Objective-C style runtime and turns the serial devices
 * found under a sysfs root into port objects.
 */
#include "CorvixNativeUI/Desktop/Hardware/SerialPort/VXSerialPort.h"

#include "Platform/Foundation/DeviceRegistry.h"
#include "Platform/ObjC/Registration.h"

// serialPorts is wrapped in a lambda because a function pointer would still demand the sysfsRoot
// argument: default arguments do not travel with pointers.
VX_CLASS(VXSerialPort,
         .instanceMethods =
             {
                 objc::unavailableInit(),
                 {"initWithName:path:", &VXSerialPort::initWithName},
                 {"name", &VXSerialPort::name},
                 {"path", &VXSerialPort::path},
             },
         .classMethods = {{"serialPorts", [] { return VXSerialPort::serialPorts(); }}});

std::vector<objc::Ref<VXSerialPort>> VXSerialPort::serialPorts(const std::filesystem::path& sysfsRoot) {
  std::vector<objc::Ref<VXSerialPort>> ports;
  // Linux has no separate call-out node: the one device node is the path.
  for (const auto& device : ns::serialDevices(sysfsRoot)) ports.push_back(make(device.name, device.path));
  return ports;
}
