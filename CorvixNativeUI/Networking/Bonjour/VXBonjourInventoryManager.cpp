/*
 * Merges the results of several single-type Bonjour searches into one inventory. Initialization
 * makes one manager per service type and becomes the delegate of each. Whatever event a manager
 * reports, the inventory rebuilds the full list from all managers and hands it to its own
 * delegate. Nothing is cached, so the list reflects what the managers hold at that moment.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourInventoryManager.h"

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourServiceTypes.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXBonjourInventoryManager,
         .protocols = {"VXBonjourManagerDelegate"},
         .instanceMethods = [] {
           std::vector<objc::MethodDef> methods{
               {"init", [](VXBonjourInventoryManager& self) { self.initWithServiceTypes(VXBonjourServiceTypes::all()); }},
               {"initWithServiceTypes:", &VXBonjourInventoryManager::initWithServiceTypes},
               {"delegate", &VXBonjourInventoryManager::delegate},
               {"setDelegate:", &VXBonjourInventoryManager::setDelegate},
               {"serviceTypes", &VXBonjourInventoryManager::serviceTypes},
               {"resolvedServices", &VXBonjourInventoryManager::resolvedServices},
               {"beginSearching", &VXBonjourInventoryManager::beginSearching},
               {"endSearching", &VXBonjourInventoryManager::endSearching},
           };
           // The delegate protocol's methods are added to the table as well, so the managers'
           // events can also arrive as runtime messages.
           for (auto& method : OBJC_PROTOCOL_METHODS(VXBonjourManagerDelegate, VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL))
             methods.push_back(std::move(method));
           return methods;
         }());

// Works in two steps because initialization takes a shared reference to the object through self(),
// which needs a shared owner to exist already.
objc::Ref<VXBonjourInventoryManager> VXBonjourInventoryManager::make(std::vector<std::string> serviceTypes) {
  auto manager = std::make_shared<VXBonjourInventoryManager>();
  manager->initWithServiceTypes(std::move(serviceTypes));
  return manager;
}

void VXBonjourInventoryManager::initWithServiceTypes(std::vector<std::string> serviceTypes) {
  serviceTypes_ = std::move(serviceTypes);
  const auto me = std::static_pointer_cast<VXBonjourInventoryManager>(self());
  for (const auto& type : serviceTypes_) bonjourManagers_.push_back(VXBonjourManager::make(type, ""));
  // Each manager gets a pointer that shares ownership with this object but points at its delegate
  // base. The cast matters because the class has two bases, whose addresses can differ.
  for (const auto& manager : bonjourManagers_)
    manager->setDelegate(std::shared_ptr<VXBonjourManagerDelegate>(me, static_cast<VXBonjourManagerDelegate*>(this)));
}

VXBonjourInventoryManager::~VXBonjourInventoryManager() {
  // Every delegate is cleared before the first search is stopped. Stopping can make a manager
  // report a cancelled search, and that must not call update() on an object being destroyed.
  for (const auto& manager : bonjourManagers_) manager->setDelegate(nullptr);
  for (const auto& manager : bonjourManagers_) manager->endSearching();
}

// Follows the order of the service types and removes no duplicates: a computer resolved under two
// types is listed twice.
VXBonjourServices VXBonjourInventoryManager::resolvedServices() const {
  VXBonjourServices all;
  for (const auto& manager : bonjourManagers_)
    for (auto& service : manager->resolvedServices()) all.push_back(std::move(service));
  return all;
}

void VXBonjourInventoryManager::beginSearching() {
  for (const auto& manager : bonjourManagers_) manager->beginSearching();
}

void VXBonjourInventoryManager::endSearching() {
  for (const auto& manager : bonjourManagers_) manager->endSearching();
}

// Holds the locked delegate for the whole call, so it cannot go away midway; without a delegate
// the list is not built.
void VXBonjourInventoryManager::update() {
  if (const auto delegate = this->delegate())
    delegate->bonjourInventoryManagerDidUpdateInventory(std::static_pointer_cast<VXBonjourInventoryManager>(self()),
                                                        resolvedServices());
}

// The list passed in covers one service type only, so it is ignored in favour of the merged one.
void VXBonjourInventoryManager::bonjourManagerDidFinishIncrementalSearch(const objc::Ref<VXBonjourManager>&,
                                                                         const VXBonjourServices&) {
  update();
}
void VXBonjourInventoryManager::bonjourManagerDidFinishSearch(const objc::Ref<VXBonjourManager>&,
                                                              const VXBonjourServices&) {
  update();
}
void VXBonjourInventoryManager::bonjourManagerDidCancelSearch(const objc::Ref<VXBonjourManager>&) { update(); }
// The error numbers are not passed on; the inventory's delegate just gets the list as it stands
// after the failure.
void VXBonjourInventoryManager::bonjourManagerDidFail(const objc::Ref<VXBonjourManager>&, std::int64_t, std::int64_t) {
  update();
}
void VXBonjourInventoryManager::bonjourManagerDidFailWithUnknownError(const objc::Ref<VXBonjourManager>&) { update(); }
