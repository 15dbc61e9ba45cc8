#pragma once

#include "Platform/ObjC/Protocol.h"

namespace ns {
class NetService;
class NetServiceBrowser;
}  // namespace ns

// What a service tells about its resolve, on the run loop of the thread that started it.
#define NS_NET_SERVICE_DELEGATE_PROTOCOL(X, C)                                                                  \
  X(C, void, netServiceDidResolveAddress, "netServiceDidResolveAddress:", , const objc::Ref<ns::NetService>&) \
  X(C, void, netServiceDidNotResolve, "netService:didNotResolve:", , const objc::Ref<ns::NetService>&,        \
    const objc::Dictionary&)                                                                                  \
  X(C, void, netServiceDidStop, "netServiceDidStop:", , const objc::Ref<ns::NetService>&)

// What a browser tells about its search, on the run loop of the thread that started it.
#define NS_NET_SERVICE_BROWSER_DELEGATE_PROTOCOL(X, C)                                                          \
  X(C, void, netServiceBrowserDidFindService, "netServiceBrowser:didFindService:moreComing:", ,               \
    const objc::Ref<ns::NetServiceBrowser>&, const objc::Ref<ns::NetService>&, bool)                          \
  X(C, void, netServiceBrowserDidRemoveService, "netServiceBrowser:didRemoveService:moreComing:", ,           \
    const objc::Ref<ns::NetServiceBrowser>&, const objc::Ref<ns::NetService>&, bool)                          \
  X(C, void, netServiceBrowserDidNotSearch, "netServiceBrowser:didNotSearch:", ,                              \
    const objc::Ref<ns::NetServiceBrowser>&, const objc::Dictionary&)                                         \
  X(C, void, netServiceBrowserDidStopSearch, "netServiceBrowserDidStopSearch:", ,                             \
    const objc::Ref<ns::NetServiceBrowser>&)

namespace ns {

class NetServiceDelegate {
 public:
  virtual ~NetServiceDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(NS_NET_SERVICE_DELEGATE_PROTOCOL)
};

class NetServiceBrowserDelegate {
 public:
  virtual ~NetServiceBrowserDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(NS_NET_SERVICE_BROWSER_DELEGATE_PROTOCOL)
};

// The error information of a failed search or resolve.
objc::Dictionary netServicesErrorInfo(std::int64_t code);

}  // namespace ns
