/*
 * Describes, as one macro list, the default affix texts, the separator and the family of
 * token-making methods that differ in how many of a token's parts the caller gives. The class
 * takes its members from the list and the adapter takes the same list, so the C++ names, selectors
 * and argument types are kept in one place. Tokens come back as typed references, while children
 * and user data go in as plain objc::Value.
 */
#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"
#include "Platform/ObjC/Protocol.h"

// The managed program's maker of tokens; native code never calls it.
using VXReplacementTokenText = std::optional<std::string>;
using VXReplacementTokenImageRef = objc::Ref<VXReplacementTokenImage>;
using VXReplacementTokenRef = objc::Ref<VXReplacementToken>;

// Each row gives the result type, the C++ name, the selector, a qualifier slot and then the
// argument types. The slot holds const for the getters and is left empty for the methods with
// arguments, so the bare comma after a selector has to stay or the first argument type would land
// in the slot. A selector needs one argument type per colon, in the same order:
// "tokenWithDisplayName:token:image:" has three colons and lists text, text, image. The C++ names
// spell out the later selector parts because the selectors share their first part.
#define VX_REPLACEMENT_TOKEN_FACTORY_PROTOCOL(X, C)                                                                 \
  X(C, VXReplacementTokenText, defaultTokenPrefix, "defaultTokenPrefix", const)                                     \
  X(C, VXReplacementTokenText, defaultTokenSuffix, "defaultTokenSuffix", const)                                     \
  X(C, VXReplacementTokenText, keyboardKeyTokenPrefix, "keyboardKeyTokenPrefix", const)                             \
  X(C, VXReplacementTokenText, keyboardKeyTokenSuffix, "keyboardKeyTokenSuffix", const)                             \
  X(C, VXReplacementTokenRef, separatorToken, "separatorToken", const)                                              \
  X(C, VXReplacementTokenRef, tokenWithDisplayName, "tokenWithDisplayName:", , const VXReplacementTokenText&)       \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameChildren, "tokenWithDisplayName:children:", ,                     \
    const VXReplacementTokenText&, const objc::Value&)                                                              \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameImage, "tokenWithDisplayName:image:", ,                           \
    const VXReplacementTokenText&, const VXReplacementTokenImageRef&)                                               \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameImageChildren, "tokenWithDisplayName:image:children:", ,          \
    const VXReplacementTokenText&, const VXReplacementTokenImageRef&, const objc::Value&)                           \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameToken, "tokenWithDisplayName:token:", ,                           \
    const VXReplacementTokenText&, const VXReplacementTokenText&)                                                   \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameTokenImage, "tokenWithDisplayName:token:image:", ,                \
    const VXReplacementTokenText&, const VXReplacementTokenText&, const VXReplacementTokenImageRef&)                \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameTokenImagePrefixSuffix,                                           \
    "tokenWithDisplayName:token:image:tokenPrefix:tokenSuffix:", , const VXReplacementTokenText&,                   \
    const VXReplacementTokenText&, const VXReplacementTokenImageRef&, const VXReplacementTokenText&,                \
    const VXReplacementTokenText&)                                                                                  \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameTokenImagePrefixSuffixUserData,                                   \
    "tokenWithDisplayName:token:image:tokenPrefix:tokenSuffix:userData:", , const VXReplacementTokenText&,          \
    const VXReplacementTokenText&, const VXReplacementTokenImageRef&, const VXReplacementTokenText&,                \
    const VXReplacementTokenText&, const objc::Value&)                                                              \
  X(C, VXReplacementTokenRef, tokenWithDisplayNameTokenImagePrefixSuffixUserDataChildren,                           \
    "tokenWithDisplayName:token:image:tokenPrefix:tokenSuffix:userData:children:", , const VXReplacementTokenText&, \
    const VXReplacementTokenText&, const VXReplacementTokenImageRef&, const VXReplacementTokenText&,                \
    const VXReplacementTokenText&, const objc::Value&, const objc::Value&)

class VXReplacementTokenFactory {
 public:
  // Virtual, so that destroying an implementation through a pointer to this class runs its own
  // destructor.
  virtual ~VXReplacementTokenFactory() = default;
  // Members come from the list above; add or change one there, not here.
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_FACTORY_PROTOCOL)
};

// Must name the same list as the class, so that both agree on every selector and type.
OBJC_FOREIGN_ADAPTER(VXReplacementTokenFactory, VX_REPLACEMENT_TOKEN_FACTORY_PROTOCOL)
