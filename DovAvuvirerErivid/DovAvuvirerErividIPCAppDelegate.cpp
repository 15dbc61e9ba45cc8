/*
 * Registers the delegate's two methods with the object runtime and ties the client's connection to
 * the application's launch. The client is created first, by make or initWithServerName, and
 * connects only when applicationWillFinishLaunching arrives.
 */
#include "DovAvuvirerErivid/DovAvuvirerErividIPCAppDelegate.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(DovAvuvirerErividIPCAppDelegate,
         .instanceMethods = {
              {"initWithServerName:", &DovAvuvirerErividIPCAppDelegate::initWithServerName},
              {"applicationWillFinishLaunching:", &DovAvuvirerErividIPCAppDelegate::applicationWillFinishLaunching},
          });

objc::Ref<DovAvuvirerErividIPCAppDelegate> DovAvuvirerErividIPCAppDelegate::make(const std::string& name) {
  auto delegate = std::make_shared<DovAvuvirerErividIPCAppDelegate>();
  delegate->ipcClient_ = DovAvuvirerErividIPCClient::make(name);
  return delegate;
}

void DovAvuvirerErividIPCAppDelegate::initWithServerName(const std::optional<std::string>& serverName) {
  serverName_ = serverName;
  // Calling this again replaces the client held so far.
  ipcClient_ = std::make_shared<DovAvuvirerErividIPCClient>();
  ipcClient_->initWithServerName(serverName);
}

void DovAvuvirerErividIPCAppDelegate::applicationWillFinishLaunching(const objc::Value&) {
  // A delegate that was only default-constructed has no client, and the call does nothing.
  if (ipcClient_) ipcClient_->connect();
}
