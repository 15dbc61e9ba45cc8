#pragma once

#include <cstdint>

#include "Platform/ObjC/Protocol.h"

// The managed program's side of a move between documents: how many references the move affects,
// and the user's choice, which the move sheet writes.
#define VX_CROSS_DOCUMENT_MOVE_CONTEXT_PROTOCOL(X, C)                        \
  X(C, std::int64_t, numberOfObjects, "numberOfObjects", const)             \
  X(C, bool, cancel, "cancel", const)                                       \
  X(C, void, setCancel, "setCancel:", , bool)                               \
  X(C, bool, fixReferenceIDs, "fixReferenceIDs", const)                     \
  X(C, void, setFixReferenceIDs, "setFixReferenceIDs:", , bool)

class VXCrossDocumentMoveContext {
 public:
  virtual ~VXCrossDocumentMoveContext() = default;
  OBJC_PROTOCOL_MEMBERS(VX_CROSS_DOCUMENT_MOVE_CONTEXT_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCrossDocumentMoveContext, VX_CROSS_DOCUMENT_MOVE_CONTEXT_PROTOCOL)
