#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// A serial port: its name and device path.
class HVSerialPort final : public objc::Object {
 public:
  HVSerialPort() = default;
  HVSerialPort(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
  static objc::Ref<HVSerialPort> make(std::string name, std::string path) {
    return std::make_shared<HVSerialPort>(std::move(name), std::move(path));
  }

  OBJC_OBJECT

  void initWithName(std::string name, std::string path);
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
};

// The machine's serial ports, for the main program.
struct HVSerialUtils {
  static constexpr std::size_t maximumPorts = 32;
  // The device-backed ttys with a device node, in name order, at most 32.
  static std::vector<objc::Ref<HVSerialPort>> ttyPorts(const std::filesystem::path& sysfsRoot = "/sys",
                                                       const std::filesystem::path& devRoot = "/dev");
};
