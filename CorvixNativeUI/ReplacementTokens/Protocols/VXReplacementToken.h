#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenImage.h"
#include "Platform/ObjC/Protocol.h"

class VXReplacementToken;
using VXReplacementTokens = std::vector<objc::Ref<VXReplacementToken>>;

// One entry of a token tree, owned by the managed program: a group (with children), a separator,
// or a token whose text goes into the control the user edits.
#define VX_REPLACEMENT_TOKEN_PROTOCOL(X, C)                                          \
  X(C, std::optional<std::string>, tokenPrefix, "tokenPrefix", const)               \
  X(C, std::optional<std::string>, tokenSuffix, "tokenSuffix", const)               \
  X(C, std::optional<std::string>, displayName, "displayName", const)               \
  X(C, std::optional<std::string>, token, "token", const)                           \
  X(C, objc::Ref<VXReplacementTokenImage>, image, "image", const)                   \
  X(C, bool, isSeparator, "isSeparator", const)                                     \
  X(C, VXReplacementTokens, children, "children", const)                            \
  X(C, objc::Value, userData, "userData", const)

class VXReplacementToken {
 public:
  virtual ~VXReplacementToken() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementToken, VX_REPLACEMENT_TOKEN_PROTOCOL)
