#pragma once

#include <optional>
#include <string>

#include "DovAvuvirerErivid/DovAvuvirerErividIPCClient.h"
#include "Platform/ObjC/Object.h"

// The helper's application delegate: makes the client for the name and has it connect once the
// application is about to finish launching.
class DovAvuvirerErividIPCAppDelegate final : public objc::Object {
 public:
  DovAvuvirerErividIPCAppDelegate() = default;
  // The name as the argument's bytes.
  static objc::Ref<DovAvuvirerErividIPCAppDelegate> make(const std::string& name);
  OBJC_OBJECT

  void initWithServerName(const std::optional<std::string>& serverName);
  void applicationWillFinishLaunching(const objc::Value& notification);
  const objc::Ref<DovAvuvirerErividIPCClient>& ipcClient() const { return ipcClient_; }

 private:
  std::optional<std::string> serverName_;
  objc::Ref<DovAvuvirerErividIPCClient> ipcClient_;
};
