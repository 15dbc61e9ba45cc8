/*
 * Describes where token icons come from: two fixed getters and one lookup by type name, each
 * giving a reference to a token image rather than to the picture itself. The class and its adapter
 * are both made from the one macro list.
 */
#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenImage.h"
#include "Platform/ObjC/Protocol.h"

// The managed program's images for its tokens; native code never calls it.
#define VX_REPLACEMENT_TOKEN_IMAGE_ACCESSOR_PROTOCOL(X, C)                                        \
  X(C, objc::Ref<VXReplacementTokenImage>, userImage, "userImage", const)                         \
  X(C, objc::Ref<VXReplacementTokenImage>, passwordImage, "passwordImage", const)                 \
  X(C, objc::Ref<VXReplacementTokenImage>, imageForCorvaneObjectTypeNamed,                        \
    "imageForCorvaneObjectTypeNamed:", , const std::optional<std::string>&)

class VXReplacementTokenImageAccessor {
 public:
  virtual ~VXReplacementTokenImageAccessor() = default;
  // The lookup has no const in its qualifier slot, unlike the two getters.
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_IMAGE_ACCESSOR_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenImageAccessor, VX_REPLACEMENT_TOKEN_IMAGE_ACCESSOR_PROTOCOL)
