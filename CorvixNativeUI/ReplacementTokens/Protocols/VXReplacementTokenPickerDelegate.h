#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"
#include "Platform/ObjC/Protocol.h"

class VXReplacementTokenPicker;

// Told of each token the user chooses in a picker (never of a dismissal), on the main thread.
#define VX_REPLACEMENT_TOKEN_PICKER_DELEGATE_PROTOCOL(X, C)                                        \
  X(C, void, replacementTokenPickerDidSelectToken, "replacementTokenPicker:didSelectToken:", ,      \
    const objc::Ref<VXReplacementTokenPicker>&, const objc::Ref<VXReplacementToken>&)

class VXReplacementTokenPickerDelegate {
 public:
  virtual ~VXReplacementTokenPickerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_PICKER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenPickerDelegate, VX_REPLACEMENT_TOKEN_PICKER_DELEGATE_PROTOCOL)
