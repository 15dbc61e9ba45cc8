/*
 * Hands out one container over a set of user defaults, making it on demand and keeping it under a
 * mutex. Listing the roots and looking up an id both go through container(), so either may be the
 * call that makes it. Replacing the container changes the answers of both.
 */
#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"

#include "CorvixNativeUI/Data/VXDataStoreErrors.h"

namespace {

std::vector<objc::MethodDef> methods() {
  auto list = VXDataStore::methods();
  list.insert(list.end(), {
                              objc::unavailableInit(),
                              {"initWithUserDefaults:", &VXUserDefaultsDataStore::initWithUserDefaults},
                              {"container", &VXUserDefaultsDataStore::container},
                              {"setContainer:", &VXUserDefaultsDataStore::setContainer},
                          });
  return list;
}

}  // namespace

VX_CLASS(VXUserDefaultsDataStore,
         .protocols = {"VXDataStore"},
         .instanceMethods = methods(),
         .classMethods = {{"standard", &VXUserDefaultsDataStore::standard}});

const objc::Ref<VXUserDefaultsDataStore>& VXUserDefaultsDataStore::standard() {
  static const objc::Ref<VXUserDefaultsDataStore> store = make(ns::UserDefaults::standardUserDefaults());
  return store;
}

void VXUserDefaultsDataStore::initWithUserDefaults(objc::Ref<ns::UserDefaults> userDefaults) {
  if (!userDefaults) ns::fatal("VXUserDefaultsDataStore: initWithUserDefaults: needs user defaults");
  userDefaults_ = std::move(userDefaults);
}

objc::Ref<VXUserDefaultsDataContainer> VXUserDefaultsDataStore::container() {
  const std::lock_guard lock(mutex_);
  // Store and container do not keep each other alive: the container refers back weakly. The lock
  // covers check and creation together and is not recursive, so code that holds it must not call
  // container().
  if (!container_)
    container_ = VXUserDefaultsDataContainer::make(std::static_pointer_cast<VXUserDefaultsDataStore>(self()), userDefaults_);
  return container_;
}

void VXUserDefaultsDataStore::setContainer(objc::Ref<VXUserDefaultsDataContainer> container) {
  const std::lock_guard lock(mutex_);
  container_ = std::move(container);
}

ns::Result<std::vector<objc::Ref<VXDataContainer>>> VXUserDefaultsDataStore::rootDataContainers() {
  return std::vector<objc::Ref<VXDataContainer>>{container()};
}

ns::Result<objc::Ref<VXDataContainer>> VXUserDefaultsDataStore::dataContainer(const ns::UUID& id) {
  // This reference keeps the container alive if another thread replaces it between the comparison
  // and the return.
  auto only = container();
  if (only->id() != id) return ns::failure(VXDataStoreErrors::dataContainerNotFoundError());
  return objc::Ref<VXDataContainer>(std::move(only));
}
