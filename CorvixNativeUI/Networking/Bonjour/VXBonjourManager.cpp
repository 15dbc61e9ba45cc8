/*
 * Searches for one Bonjour service type in one domain and resolves each service found. A found
 * service enters resolving_, and moves to resolved_ once its address is known or is dropped if
 * resolving fails or stops. The browser and the services call back into this object, which changes
 * its lists first and reports to its delegate afterwards. Initialization must come before a
 * search, since it creates the browser.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManager.h"

#include <algorithm>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Compares with isEqual, because the browser may hand over a different object for a service that
// is already listed.
bool contains(const std::vector<objc::Ref<ns::NetService>>& list, const objc::Ref<ns::NetService>& service) {
  return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry->isEqual(objc::Value(service)); });
}

std::vector<objc::MethodDef> managerMethods() {
  std::vector<objc::MethodDef> methods{
      objc::unavailableInit(),
      {"initWithServiceType:domainName:", &VXBonjourManager::initWithServiceType},
      {"serviceType", &VXBonjourManager::serviceType},
      {"domainName", &VXBonjourManager::domainName},
      {"delegate", &VXBonjourManager::delegate},
      {"setDelegate:", &VXBonjourManager::setDelegate},
      {"resolvedServices", &VXBonjourManager::resolvedServices},
      {"allServicesResolved", &VXBonjourManager::allServicesResolved},
      {"beginSearching", &VXBonjourManager::beginSearching},
      {"endSearching", &VXBonjourManager::endSearching},
  };
  // The callbacks of both protocols join the method table, since this object is the delegate of
  // the browser and of each service it resolves.
  for (auto& method : OBJC_PROTOCOL_METHODS(ns::NetServiceBrowserDelegate, NS_NET_SERVICE_BROWSER_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
  for (auto& method : OBJC_PROTOCOL_METHODS(ns::NetServiceDelegate, NS_NET_SERVICE_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
  return methods;
}

}  // namespace

VX_CLASS(VXBonjourManager, .protocols = {"NSNetServiceBrowserDelegate", "NSNetServiceDelegate"},
         .instanceMethods = managerMethods());

// Initialization runs on an object that already has a shared owner, because it calls me() to hand
// itself to the browser.
objc::Ref<VXBonjourManager> VXBonjourManager::make(std::string serviceType, std::string domainName) {
  auto manager = std::make_shared<VXBonjourManager>();
  manager->initWithServiceType(std::move(serviceType), std::move(domainName));
  return manager;
}

void VXBonjourManager::initWithServiceType(std::string serviceType, std::string domainName) {
  serviceType_ = std::move(serviceType);
  domainName_ = std::move(domainName);
  browser_ = ns::NetServiceBrowser::make();
  // Shares ownership with this object while pointing at its browser delegate part; the services
  // get the same kind of pointer below.
  browser_->setDelegate(std::shared_ptr<ns::NetServiceBrowserDelegate>(me(), this));
}

VXBonjourManager::~VXBonjourManager() {
  // Without a browser the object was never initialized, so there is no search to undo.
  if (!browser_) return;
  // All delegates are cleared before the browser stops, so no callback caused by stopping can
  // reach a half-destroyed object.
  browser_->setDelegate(nullptr);
  for (const auto& service : resolving_) service->setDelegate(nullptr);
  for (const auto& service : resolved_) service->setDelegate(nullptr);
  browser_->stop();
  resolving_.clear();
  resolved_.clear();
}

// Builds a new list on each call, so one already handed to a delegate does not change when
// services come or go.
VXBonjourServices VXBonjourManager::resolvedServices() const {
  VXBonjourServices services;
  for (const auto& service : resolved_) services.push_back(VXBonjourService::make(*service));
  return services;
}

void VXBonjourManager::beginSearching() { browser_->searchForServicesOfType(serviceType_, domainName_); }

// Leaves both lists alone, so services resolved so far can still be read. The browser's stop
// callback is what reports the cancelled search.
void VXBonjourManager::endSearching() { browser_->stop(); }

// Drops each entry equal to the service and detaches it first, so a service no longer tracked
// sends no more callbacks here.
void VXBonjourManager::remove(Services& list, const objc::Ref<ns::NetService>& service) {
  std::erase_if(list, [&](const auto& entry) {
    if (!entry->isEqual(objc::Value(service))) return false;
    entry->setDelegate(nullptr);
    return true;
  });
}

void VXBonjourManager::netServiceBrowserDidFindService(const objc::Ref<ns::NetServiceBrowser>&,
                                                       const objc::Ref<ns::NetService>& service, bool moreComing) {
  moreServicesComing_ = moreComing;
  // A service announced again while it is still resolving is not listed twice, though resolving is
  // started again below.
  if (!contains(resolving_, service)) resolving_.push_back(service);
  // Set before resolving starts, so that no outcome can arrive without a receiver.
  service->setDelegate(std::shared_ptr<ns::NetServiceDelegate>(me(), this));
  service->resolveWithTimeout(resolveTimeout);
}

void VXBonjourManager::netServiceBrowserDidRemoveService(const objc::Ref<ns::NetServiceBrowser>&,
                                                         const objc::Ref<ns::NetService>& service, bool moreComing) {
  moreServicesComing_ = moreComing;
  // The object passed in may differ from the equal one in the lists. This detaches the former, and
  // remove() detaches the latter.
  service->setDelegate(nullptr);
  remove(resolving_, service);
  remove(resolved_, service);
  reportIncremental();
}

void VXBonjourManager::netServiceBrowserDidNotSearch(const objc::Ref<ns::NetServiceBrowser>&,
                                                     const objc::Dictionary& errorInfo) {
  const auto delegate = this->delegate();
  if (!delegate) return;
  const auto code = errorInfo.find("NSNetServicesErrorCode");
  const auto domain = errorInfo.find("NSNetServicesErrorDomain");
  // Both entries must be present and numeric. A dictionary with only a code, or with a domain
  // given as text, is reported as an unknown error.
  if (code != errorInfo.end() && domain != errorInfo.end() && code->second.isNumber() && domain->second.isNumber())
    delegate->bonjourManagerDidFail(me(), code->second.int64Value(), domain->second.int64Value());
  else
    delegate->bonjourManagerDidFailWithUnknownError(me());
}

void VXBonjourManager::netServiceBrowserDidStopSearch(const objc::Ref<ns::NetServiceBrowser>&) {
  if (const auto delegate = this->delegate()) delegate->bonjourManagerDidCancelSearch(me());
}

void VXBonjourManager::netServiceDidResolveAddress(const objc::Ref<ns::NetService>& service) {
  // A service that resolves again is kept once. Removing it from resolving_ afterwards also clears
  // that entry's delegate, so its later stop is not treated as another outcome.
  if (!contains(resolved_, service)) resolved_.push_back(service);
  remove(resolving_, service);
  reportIncremental();
  finalCheck();
}

// The error details are not used: a failed resolve is handled just like one that stopped.
void VXBonjourManager::netServiceDidNotResolve(const objc::Ref<ns::NetService>& service, const objc::Dictionary&) {
  resolveEnded(service);
}

void VXBonjourManager::netServiceDidStop(const objc::Ref<ns::NetService>& service) { resolveEnded(service); }

// Takes the service off the pending list before reporting, so the final check no longer counts it
// as being resolved.
void VXBonjourManager::resolveEnded(const objc::Ref<ns::NetService>& service) {
  remove(resolving_, service);
  reportIncremental();
  finalCheck();
}

void VXBonjourManager::reportIncremental() {
  if (const auto delegate = this->delegate()) delegate->bonjourManagerDidFinishIncrementalSearch(me(), resolvedServices());
}

// Runs after the incremental report, so the delegate gets the updated list first and then, if
// nothing is outstanding, the finished search with the same services.
void VXBonjourManager::finalCheck() {
  if (!allServicesResolved()) return;
  if (const auto delegate = this->delegate()) delegate->bonjourManagerDidFinishSearch(me(), resolvedServices());
}
