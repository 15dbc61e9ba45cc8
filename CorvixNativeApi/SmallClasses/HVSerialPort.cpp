/*
 * Lists the machine's serial devices as port objects that carry a name and a path, and registers
 * both the port class and the listing for use by selector. The listing filters what the device
 * registry reports and opens nothing itself.
 */
#include "CorvixNativeApi/SmallClasses/HVSerialPort.h"

#include <optional>

#include "Platform/Foundation/DeviceRegistry.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The class method takes no arguments, while ttyPorts has two folder parameters; this wrapper
// leaves them at their defaults.
std::vector<objc::Ref<HVSerialPort>> defaultTTYPorts() { return HVSerialUtils::ttyPorts(); }

const objc::ClassRegistration serialUtils{{.name = "HVSerialUtils", .classMethods = {{"ttyPorts", &defaultTTYPorts}}}};

}  // namespace

VX_CLASS(HVSerialPort,
         .instanceMethods = {
             {"initWithName:andPath:",
              [](HVSerialPort& self, const std::optional<std::string>& name, const std::optional<std::string>& path) {
                // A missing name or path becomes "", so both fields are plain strings.
                self.initWithName(name.value_or(""), path.value_or(""));
              }},
             {"name", &HVSerialPort::name},
             {"path", &HVSerialPort::path},
         },
         .classMethods = {
             {"serialPortWithName:andPath:",
              [](const std::optional<std::string>& name, const std::optional<std::string>& path) {
                return HVSerialPort::make(name.value_or(""), path.value_or(""));
              }},
         });

void HVSerialPort::initWithName(std::string name, std::string path) {
  name_ = std::move(name);
  path_ = std::move(path);
}

// The two roots are passed on to the device lookup, so a caller can point it at other folders. The
// result keeps the order in which the lookup returns the devices.
std::vector<objc::Ref<HVSerialPort>> HVSerialUtils::ttyPorts(const std::filesystem::path& sysfsRoot,
                                                             const std::filesystem::path& devRoot) {
  std::vector<objc::Ref<HVSerialPort>> ports;
  for (const auto& device : ns::serialDevices(sysfsRoot, devRoot)) {
    // The limit counts the ports kept, not the devices seen: a device without a node takes up no
    // place in it.
    if (ports.size() == maximumPorts) break;
    // No node, no port to open.
    if (device.hasNode) ports.push_back(HVSerialPort::make(device.name, device.path));
  }
  return ports;
}
