#pragma once

#include "Platform/ObjC/Protocol.h"

// What the application vends on the connection it hands the 1Password helper's name to: the
// helper gives it its client object, through which the application reaches the helper's bridge.
// The call is two-way: the helper waits until the application has returned from it.
#define DOV_AVUVIRER_ERIVID_LOCAL_PROXY_OBJECT_PROTOCOL(X, C) \
  X(C, void, setRemoteProxyObject, "setRemoteProxyObject:", , const objc::Value&)

class DovAvuvirerErividLocalProxyObject {
 public:
  virtual ~DovAvuvirerErividLocalProxyObject() = default;
  OBJC_PROTOCOL_MEMBERS(DOV_AVUVIRER_ERIVID_LOCAL_PROXY_OBJECT_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(DovAvuvirerErividLocalProxyObject, DOV_AVUVIRER_ERIVID_LOCAL_PROXY_OBJECT_PROTOCOL)
