/*
 * Declares how a colour picker button reports a pick, through one method that gets the button and
 * the new selection. The method list drives the class members and the adapter for foreign
 * delegates alike, so both change with it.
 */
#pragma once

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerSelection.h"
#include "Platform/ObjC/Protocol.h"

class VXColorPickerButton;

// Told of every pick the user makes in a colour picker button's popover.
#define VX_COLOR_PICKER_BUTTON_DELEGATE_PROTOCOL(X, C)                                                   \
  X(C, void, colorPickerButtonDidChangeSelection, "colorPickerButton:didChangeSelection:", ,           \
    const objc::Ref<VXColorPickerButton>&, const objc::Ref<VXColorPickerSelection>&)

class VXColorPickerButtonDelegate {
 public:
  virtual ~VXColorPickerButtonDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_COLOR_PICKER_BUTTON_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXColorPickerButtonDelegate, VX_COLOR_PICKER_BUTTON_DELEGATE_PROTOCOL)
