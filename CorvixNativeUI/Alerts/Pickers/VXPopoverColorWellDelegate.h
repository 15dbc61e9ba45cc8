/*
 * Declares the delegate that hears of a popover colour well's picks. Class members and foreign
 * adapter both come from one macro list, so a method added there reaches the two together.
 */
#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Protocol.h"

class VXPopoverColorWell;

// Told of every colour picked for a popover colour well.
#define VX_POPOVER_COLOR_WELL_DELEGATE_PROTOCOL(X, C)                                                  \
  X(C, void, colorWellDidChangeColor, "colorWell:didChangeColor:", , const objc::Ref<VXPopoverColorWell>&, \
    const objc::Ref<ns::Color>&)

class VXPopoverColorWellDelegate {
 public:
  virtual ~VXPopoverColorWellDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_POPOVER_COLOR_WELL_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXPopoverColorWellDelegate, VX_POPOVER_COLOR_WELL_DELEGATE_PROTOCOL)
