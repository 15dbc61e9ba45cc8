#pragma once

#include "Platform/IPC/XPCConnection.h"
#include "Platform/IPC/XPCListener.h"
#include "Platform/ObjC/Object.h"

// The service's listener delegate: every connection gets a runner of its own, exported under the
// script-runner interface, with its panels brought to the front.
class VXJavaScriptRunnerService final : public objc::Object {
 public:
  VXJavaScriptRunnerService() = default;
  static objc::Ref<VXJavaScriptRunnerService> make() { return std::make_shared<VXJavaScriptRunnerService>(); }
  OBJC_OBJECT

  bool shouldAcceptNewConnection(const objc::Ref<ns::XPCListener>& listener, const objc::Ref<ns::XPCConnection>& connection);
};
