/*
 * Declares the token manager protocol as one member list that the abstract class, the foreign
 * adapter and the definition in the source file all expand. A row gives the result type, the C++
 * name, the selector and the qualifier, so a row added or changed here reaches all three together.
 * The rows here take no arguments and are const getters.
 */
#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenFactory.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenImageAccessor.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenLocalizer.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenResolver.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenTreeBuilder.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenUIManager.h"
#include "Platform/ObjC/Protocol.h"

// The managed program's entry to its token system; native code reads only the UI manager to use.
#define VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL(X, C)                                        \
  X(C, objc::Ref<VXReplacementTokenLocalizer>, localizer, "localizer", const)              \
  X(C, objc::Ref<VXReplacementTokenImageAccessor>, imageAccessor, "imageAccessor", const)  \
  X(C, objc::Ref<VXReplacementTokenFactory>, factory, "factory", const)                    \
  X(C, objc::Ref<VXReplacementTokenTreeBuilder>, treeBuilder, "treeBuilder", const)        \
  X(C, objc::Ref<VXReplacementTokenResolver>, resolver, "resolver", const)                 \
  X(C, objc::Ref<VXReplacementTokenUIManager>, uiManager, "uiManager", const)

class VXReplacementTokenManager {
 public:
  virtual ~VXReplacementTokenManager() = default;
  // Expanded from the list, so a member is added there and not by hand in this class.
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenManager, VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL)
