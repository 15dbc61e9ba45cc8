#include "CorvixNativeUI/Data/VXDataStore.h"

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Data/VXDataForeignAnswers.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXDataStore", .selectors = {"rootDataContainersWithError:", "dataContainerWithID:error:"}}};
const objc::AdapterRegistration<VXDataStore, VXDataStoreForeignAdapter> adapter{"VXDataStore"};

}  // namespace

std::vector<objc::MethodDef> VXDataStore::methods() {
  return {{"rootDataContainersWithError:", &VXDataStore::rootDataContainers},
          {"dataContainerWithID:error:", &VXDataStore::dataContainer}};
}

ns::Result<std::vector<objc::Ref<VXDataContainer>>> VXDataStoreForeignAdapter::rootDataContainers() {
  static const objc::Selector s("rootDataContainersWithError:");
  ns::ErrorRef error;
  const objc::Value answer = objc::sendWithError(foreign().self(), s, error);
  return VXDataForeignAnswers::value<std::vector<objc::Ref<VXDataContainer>>>(answer, error);
}

ns::Result<objc::Ref<VXDataContainer>> VXDataStoreForeignAdapter::dataContainer(const ns::UUID& id) {
  static const objc::Selector s("dataContainerWithID:error:");
  ns::ErrorRef error;
  const objc::Value answer = objc::sendWithError(foreign().self(), s, error, id);
  return VXDataForeignAnswers::value<objc::Ref<VXDataContainer>>(answer, error);
}
