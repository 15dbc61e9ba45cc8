#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/ForeignObject.h"

class VXDotNETPropertyProtocol;

// A proxy of one managed type, implemented by the managed program.
class VXDotNETTypeProtocol {
 public:
  virtual ~VXDotNETTypeProtocol() = default;

  virtual std::string name() = 0;
  // With its namespace: "System.String".
  virtual std::string fullName() = 0;
  virtual std::vector<std::string> propertyNames() = 0;
  virtual std::vector<objc::Ref<VXDotNETPropertyProtocol>> properties() = 0;

  // The first of `properties` whose name is exactly `name` (case-sensitive), or nullptr.
  objc::Ref<VXDotNETPropertyProtocol> property(const std::string& name);
};

class VXDotNETTypeProtocolForeignAdapter final : public VXDotNETTypeProtocol, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  std::string name() override;
  std::string fullName() override;
  std::vector<std::string> propertyNames() override;
  std::vector<objc::Ref<VXDotNETPropertyProtocol>> properties() override;
};
