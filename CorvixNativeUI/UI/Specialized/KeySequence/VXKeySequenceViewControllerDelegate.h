#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"
#include "Platform/ObjC/Protocol.h"

class VXKeySequenceViewController;

// The managed program's side of the key-sequence editor: the tokens its Insert button offers, an
// array read leniently (anything else is none, entries that are not tokens are left out).
#define VX_KEY_SEQUENCE_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                      \
  X(C, objc::Value, keySequenceViewControllerReplacementTokens,                                       \
    "keySequenceViewControllerReplacementTokens:", , const objc::Ref<VXKeySequenceViewController>&)

class VXKeySequenceViewControllerDelegate {
 public:
  virtual ~VXKeySequenceViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_KEY_SEQUENCE_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXKeySequenceViewControllerDelegate, VX_KEY_SEQUENCE_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
