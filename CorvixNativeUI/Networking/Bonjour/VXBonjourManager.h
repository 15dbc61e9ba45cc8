#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManagerDelegate.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourService.h"
#include "Platform/Network/NetServiceBrowser.h"

// Browses one service type in one domain, resolves every service found, and reports the resolved
// list after each change and once more when nothing is left to resolve. Callbacks and reports run
// on the run loop of the thread that started the search.
class VXBonjourManager final : public objc::Object,
                               public ns::NetServiceBrowserDelegate,
                               public ns::NetServiceDelegate {
 public:
  static constexpr double resolveTimeout = 30;

  VXBonjourManager() = default;
  ~VXBonjourManager() override;
  static objc::Ref<VXBonjourManager> make(std::string serviceType, std::string domainName);
  OBJC_OBJECT

  // The runtime's initWithServiceType:domainName: on an allocated instance.
  void initWithServiceType(std::string serviceType, std::string domainName);
  const std::string& serviceType() const { return serviceType_; }
  // Empty: the default browsing domains.
  const std::string& domainName() const { return domainName_; }
  objc::Ref<VXBonjourManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXBonjourManagerDelegate>& delegate) { delegate_ = delegate; }
  // New records on every read, in the order the services resolved.
  VXBonjourServices resolvedServices() const;
  bool allServicesResolved() const { return !moreServicesComing_ && resolving_.empty(); }
  void beginSearching();
  void endSearching();

  void netServiceBrowserDidFindService(const objc::Ref<ns::NetServiceBrowser>& browser,
                                       const objc::Ref<ns::NetService>& service, bool moreComing) override;
  void netServiceBrowserDidRemoveService(const objc::Ref<ns::NetServiceBrowser>& browser,
                                         const objc::Ref<ns::NetService>& service, bool moreComing) override;
  void netServiceBrowserDidNotSearch(const objc::Ref<ns::NetServiceBrowser>& browser,
                                     const objc::Dictionary& errorInfo) override;
  void netServiceBrowserDidStopSearch(const objc::Ref<ns::NetServiceBrowser>& browser) override;
  void netServiceDidResolveAddress(const objc::Ref<ns::NetService>& service) override;
  void netServiceDidNotResolve(const objc::Ref<ns::NetService>& service, const objc::Dictionary& errorInfo) override;
  void netServiceDidStop(const objc::Ref<ns::NetService>& service) override;

 private:
  using Services = std::vector<objc::Ref<ns::NetService>>;
  objc::Ref<VXBonjourManager> me() { return std::static_pointer_cast<VXBonjourManager>(self()); }
  // Drops the service from the list (every equal entry), clearing its delegate.
  static void remove(Services& list, const objc::Ref<ns::NetService>& service);
  void resolveEnded(const objc::Ref<ns::NetService>& service);
  void reportIncremental();
  void finalCheck();

  std::string serviceType_;
  std::string domainName_;
  objc::Weak<VXBonjourManagerDelegate> delegate_;
  objc::Ref<ns::NetServiceBrowser> browser_;
  Services resolving_;
  Services resolved_;
  bool moreServicesComing_ = false;
};
