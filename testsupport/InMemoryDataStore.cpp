/*
 * Plays a data store for tests by keeping a list of root containers and searching their trees on
 * request. The containers hold the children and their own locks; the store's mutex covers just its
 * list, planned error and call record, and is released before any container is entered.
 */
#include "testsupport/InMemoryDataStore.h"

#include "CorvixNativeUI/Data/VXDataStoreErrors.h"

namespace {

// Depth first, a container before its children, null when nothing matches. It uses
// childContainers(), so the search adds nothing to the containers' calls and works despite
// failTree().
objc::Ref<InMemoryDataContainer> find(const objc::Ref<InMemoryDataContainer>& container, const ns::UUID& id) {
  if (container->id() == id) return container;
  for (const auto& child : container->childContainers())
    if (auto found = find(child, id)) return found;
  return nullptr;
}

}  // namespace

VX_CLASS(InMemoryDataStore,
         .protocols = {"VXDataStore"},
         .instanceMethods = VXDataStore::methods());

void InMemoryDataStore::addRoot(const objc::Ref<InMemoryDataContainer>& container) {
  {
    const std::lock_guard lock(mutex_);
    roots_.push_back(container);
  }
  // Passes the store down the whole tree, so children must be attached before or join through
  // addChild().
  container->setDataStore(std::static_pointer_cast<InMemoryDataStore>(self()));
}

void InMemoryDataStore::failRootDataContainers(ns::ErrorRef error) {
  const std::lock_guard lock(mutex_);
  rootsError_ = std::move(error);
}

std::vector<std::string> InMemoryDataStore::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

ns::Result<std::vector<objc::Ref<VXDataContainer>>> InMemoryDataStore::rootDataContainers() {
  const std::lock_guard lock(mutex_);
  calls_.emplace_back("rootDataContainersWithError:");
  if (rootsError_) return ns::failure(rootsError_);
  return std::vector<objc::Ref<VXDataContainer>>(roots_.begin(), roots_.end());
}

ns::Result<objc::Ref<VXDataContainer>> InMemoryDataStore::dataContainer(const ns::UUID& id) {
  std::vector<objc::Ref<InMemoryDataContainer>> roots;
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back("dataContainerWithID:error: " + id.uuidString());
    roots = roots_;
  }
  for (const auto& root : roots)
    if (auto found = find(root, id)) return found;
  return ns::failure(VXDataStoreErrors::dataContainerNotFoundError());
}
