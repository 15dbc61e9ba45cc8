#pragma once

#include <cstdint>

#include "Platform/ObjC/Protocol.h"

class VXColorPickerMenuItemView;

// Tells a colour row which colour is in force now, as a raw colour value.
#define VX_COLOR_PICKER_MENU_ITEM_VIEW_DELEGATE_PROTOCOL(X, C)                                      \
  X(C, std::int64_t, selectedColorOfColorPickerMenuItemView, "selectedColorOfColorPickerMenuItemView:", , \
    const objc::Ref<VXColorPickerMenuItemView>&)

class VXColorPickerMenuItemViewDelegate {
 public:
  virtual ~VXColorPickerMenuItemViewDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_COLOR_PICKER_MENU_ITEM_VIEW_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXColorPickerMenuItemViewDelegate, VX_COLOR_PICKER_MENU_ITEM_VIEW_DELEGATE_PROTOCOL)
