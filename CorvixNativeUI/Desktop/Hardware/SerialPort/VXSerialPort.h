#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// A serial port of the machine: its tty name and the path of its device node.
class VXSerialPort final : public objc::Object {
 public:
  VXSerialPort() = default;
  VXSerialPort(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
  static objc::Ref<VXSerialPort> make(std::string name, std::string path) {
    return std::make_shared<VXSerialPort>(std::move(name), std::move(path));
  }
  OBJC_OBJECT

  // The runtime's initWithName:path: on an allocated instance; both kept unchanged.
  void initWithName(std::string name, std::string path) {
    name_ = std::move(name);
    path_ = std::move(path);
  }

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

  // The ports the kernel lists now, by name; empty, never nil, when there are none. The sysfs root
  // is a seam for tests.
  static std::vector<objc::Ref<VXSerialPort>> serialPorts(const std::filesystem::path& sysfsRoot = "/sys");

 private:
  std::string name_;
  std::string path_;
};
