#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/VXDataContextType.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"

// A request for access to values that a container hands out only under it.
class VXDataContext {
 public:
  virtual ~VXDataContext() = default;
  virtual objc::Ref<VXDataContextType> type() = 0;
  virtual std::string localizedReason() = 0;
  // Extra data that goes with the request: any object, or nil.
  virtual objc::Value data() = 0;

  // The registrations of the protocol's selectors, for native classes that adopt it.
  static std::vector<objc::MethodDef> methods();
};

// A context made by the managed program, called through the interface.
class VXDataContextForeignAdapter final : public VXDataContext, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  objc::Ref<VXDataContextType> type() override;
  std::string localizedReason() override;
  objc::Value data() override;
};
