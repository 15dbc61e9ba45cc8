/*
 * Describes the resolving of tokens in a text as four methods, each taking an optional text and
 * giving an optional text back, with more context objects in the longer forms. The class and its
 * adapter are made from the same macro list.
 */
#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Protocol.h"

// The managed program's replacement of tokens by their values; the arguments after the text are
// managed objects, passed through unread. Native code never calls it.
using VXReplacementTokenResolvedText = std::optional<std::string>;

// In both five-argument forms the four arguments after the text have the same type, so the
// compiler can't catch two of them swapped; their order must follow the selector's parts. The last
// selector is written as two adjacent literals, which the compiler joins into one with five
// colons, matching its five argument types.
#define VX_REPLACEMENT_TOKEN_RESOLVER_PROTOCOL(X, C)                                                               \
  X(C, VXReplacementTokenResolvedText, resolveTokensIn, "resolveTokensIn:", , const VXReplacementTokenResolvedText&) \
  X(C, VXReplacementTokenResolvedText, resolveTokensInContextObject, "resolveTokensIn:contextObject:", ,           \
    const VXReplacementTokenResolvedText&, const objc::Value&)                                                     \
  X(C, VXReplacementTokenResolvedText, resolveTokensInContextObjectCredentials,                                    \
    "resolveTokensIn:contextObject:effectiveCredentials:thisResolverObject:thisResolverObjectCreds:", ,            \
    const VXReplacementTokenResolvedText&, const objc::Value&, const objc::Value&, const objc::Value&,             \
    const objc::Value&)                                                                                            \
  X(C, VXReplacementTokenResolvedText, resolveDynamicCredentialTokensIn,                                           \
    "resolveDynamicCredentialTokensIn:dynamicFolder:dynamicCredential:dynamicCredentialTargetObject:"              \
    "effectiveCredentials:",                                                                                       \
    , const VXReplacementTokenResolvedText&, const objc::Value&, const objc::Value&, const objc::Value&,           \
    const objc::Value&)

class VXReplacementTokenResolver {
 public:
  virtual ~VXReplacementTokenResolver() = default;
  // Members come from the list above, which the adapter below must share.
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_RESOLVER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenResolver, VX_REPLACEMENT_TOKEN_RESOLVER_PROTOCOL)
