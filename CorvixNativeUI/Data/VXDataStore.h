#pragma once

#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"

class VXDataContainer;

// What holds a tree of data containers and finds them by identifier.
class VXDataStore {
 public:
  virtual ~VXDataStore() = default;
  virtual ns::Result<std::vector<objc::Ref<VXDataContainer>>> rootDataContainers() = 0;
  // The container whose id is `id`; failing when the store holds none.
  virtual ns::Result<objc::Ref<VXDataContainer>> dataContainer(const ns::UUID& id) = 0;

  // The registrations of the protocol's selectors, for native classes that adopt it.
  static std::vector<objc::MethodDef> methods();
};

// A store made by the managed program, called through the interface.
class VXDataStoreForeignAdapter final : public VXDataStore, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  ns::Result<std::vector<objc::Ref<VXDataContainer>>> rootDataContainers() override;
  ns::Result<objc::Ref<VXDataContainer>> dataContainer(const ns::UUID& id) override;
};
