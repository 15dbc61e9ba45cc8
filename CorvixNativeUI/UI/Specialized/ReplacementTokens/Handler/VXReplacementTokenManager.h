#pragma once

#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenUIManager.h"
#include "Platform/ObjC/Protocol.h"

// The managed program's entry to its token system; native code reads only the UI manager to use.
#define VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL(X, C) \
  X(C, objc::Ref<VXReplacementTokenUIManager>, uiManager, "uiManager", const)

class VXReplacementTokenManager {
 public:
  virtual ~VXReplacementTokenManager() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenManager, VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL)
