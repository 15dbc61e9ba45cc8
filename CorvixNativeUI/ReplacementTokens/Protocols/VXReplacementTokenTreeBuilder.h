/*
 * Describes the building of token trees for several uses, with variants that also take a list of
 * allowed type names. The trees come back as objc::Value rather than as typed tokens, which is the
 * form vx_readReplacementTokenTree accepts and checks. The class and its adapter are made from the
 * same macro list.
 */
#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"
#include "Platform/ObjC/Protocol.h"

// The managed program's token trees for its stores and credentials (managed objects, passed
// through unread); native code never calls it.
#define VX_REPLACEMENT_TOKEN_TREE_BUILDER_PROTOCOL(X, C)                                                           \
  X(C, objc::Value, basicTokensWithStore, "basicTokensWithStore:", , const objc::Value&)                           \
  X(C, objc::Value, tokensWithStore, "tokensWithStore:", , const objc::Value&)                                     \
  X(C, objc::Value, tokensWithStoreAllowedConnectionObjectTypeNames,                                               \
    "tokensWithStore:allowedConnectionObjectTypeNames:", , const objc::Value&, const objc::Value&)                 \
  X(C, objc::Value, tokensForDynamicFolderWithStore, "tokensForDynamicFolderWithStore:isDynamicCredential:", ,     \
    const objc::Value&, bool)                                                                                      \
  X(C, objc::Value, tokensForKeySequenceTaskWithStore, "tokensForKeySequenceTaskWithStore:", , const objc::Value&) \
  X(C, objc::Value, tokensForKeySequenceTaskWithStoreAllowedConnectionObjectTypeNames,                             \
    "tokensForKeySequenceTaskWithStore:allowedConnectionObjectTypeNames:", , const objc::Value&,                   \
    const objc::Value&)                                                                                            \
  X(C, objc::Value, tokensForCredentialAutoFillWithCredential, "tokensForCredentialAutoFillWithCredential:", ,     \
    const objc::Value&)

// Two pairs of methods share the first part of their selector, so the C++ name of the longer one
// adds AllowedConnectionObjectTypeNames to stay distinct. The bool of the dynamic folder method is
// the one argument in the list that is not an objc::Value.
class VXReplacementTokenTreeBuilder {
 public:
  virtual ~VXReplacementTokenTreeBuilder() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_TREE_BUILDER_PROTOCOL)
};

// Takes the list the class was made from; a row changed there changes both.
OBJC_FOREIGN_ADAPTER(VXReplacementTokenTreeBuilder, VX_REPLACEMENT_TOKEN_TREE_BUILDER_PROTOCOL)
