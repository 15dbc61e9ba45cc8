#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerDelegate.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Protocol.h"

// A menu or popover of tokens: shown beside a view, it reports the chosen token to its delegate
// (held weakly) later.
#define VX_REPLACEMENT_TOKEN_PICKER_PROTOCOL(X, C)                                                    \
  X(C, VXReplacementTokens, tokens, "tokens", const)                                                 \
  X(C, objc::Ref<VXReplacementTokenPickerDelegate>, delegate, "delegate", const)                      \
  X(C, void, setDelegate, "setDelegate:", , const objc::Ref<VXReplacementTokenPickerDelegate>&)       \
  X(C, void, showRelativeToView, "showRelativeToView:", , const objc::Ref<ns::View>&)

class VXReplacementTokenPicker {
 public:
  virtual ~VXReplacementTokenPicker() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_PICKER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenPicker, VX_REPLACEMENT_TOKEN_PICKER_PROTOCOL)
