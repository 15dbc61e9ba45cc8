/*
 * Declares the reports a Bonjour manager sends to its delegate as one macro table of return type,
 * C++ name, selector and argument types. The table is expanded here for the virtual members and
 * for the foreign adapter, and in the source file for the protocol, so a method added to it
 * reaches all three. Incremental and final reports carry the resolved services, while the cancel
 * and failure reports carry none.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ObjC/Protocol.h"

// Only declared, because the manager's header includes this one and including it back would make a
// circle.
class VXBonjourManager;
class VXBonjourService;
using VXBonjourServices = std::vector<objc::Ref<VXBonjourService>>;

// What a Bonjour manager reports, on the run loop of the thread that started its search.
#define VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL(X, C)                                                           \
  X(C, void, bonjourManagerDidFinishIncrementalSearch,                                                       \
    "bonjourManager:didFinishIncrementalSearchWithResolvedServices:", , const objc::Ref<VXBonjourManager>&, \
    const VXBonjourServices&)                                                                                \
  X(C, void, bonjourManagerDidFinishSearch, "bonjourManager:didFinishSearchWithResolvedServices:", ,        \
    const objc::Ref<VXBonjourManager>&, const VXBonjourServices&)                                            \
  X(C, void, bonjourManagerDidCancelSearch, "bonjourManagerDidCancelSearch:", ,                             \
    const objc::Ref<VXBonjourManager>&)                                                                      \
  X(C, void, bonjourManagerDidFail, "bonjourManager:didFailWithErrorCode:errorDomain:", ,                   \
    const objc::Ref<VXBonjourManager>&, std::int64_t, std::int64_t)                                          \
  X(C, void, bonjourManagerDidFailWithUnknownError, "bonjourManagerDidFailWithUnknownError:", ,             \
    const objc::Ref<VXBonjourManager>&)

class VXBonjourManagerDelegate {
 public:
  virtual ~VXBonjourManagerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXBonjourManagerDelegate, VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL)
