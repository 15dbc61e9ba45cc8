#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "testsupport/InMemoryDataContainer.h"

// A store over in-memory containers: it holds its root containers and finds any container of their
// trees by identifier. It records its calls and can be told to fail listing its roots.
class InMemoryDataStore final : public objc::Object, public VXDataStore {
 public:
  static objc::Ref<InMemoryDataStore> make() { return std::make_shared<InMemoryDataStore>(); }
  OBJC_OBJECT

  // Adds a root container; it and its children answer this store.
  void addRoot(const objc::Ref<InMemoryDataContainer>& container);
  void failRootDataContainers(ns::ErrorRef error);
  std::vector<std::string> calls() const;

  ns::Result<std::vector<objc::Ref<VXDataContainer>>> rootDataContainers() override;
  ns::Result<objc::Ref<VXDataContainer>> dataContainer(const ns::UUID& id) override;

 private:
  mutable std::mutex mutex_;
  std::vector<objc::Ref<InMemoryDataContainer>> roots_;
  ns::ErrorRef rootsError_;
  std::vector<std::string> calls_;
};
