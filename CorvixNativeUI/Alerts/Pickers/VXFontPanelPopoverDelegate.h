/*
 * Declares the font popover's delegate. One macro list feeds both the class members and the
 * foreign adapter, so the selector and its argument types are written once.
 */
#pragma once

#include "Platform/AppKit/Font.h"
#include "Platform/ObjC/Protocol.h"

// Passed by reference, so a forward declaration is enough.
class VXFontPanelPopover;

// Told of every font picked in the font panel popover.
#define VX_FONT_PANEL_POPOVER_DELEGATE_PROTOCOL(X, C)                                                      \
  X(C, void, fontPanelPopoverDidChangeFont, "fontPanelPopover:didChangeFont:", , const objc::Ref<VXFontPanelPopover>&, \
    const objc::Ref<ns::Font>&)

class VXFontPanelPopoverDelegate {
 public:
  virtual ~VXFontPanelPopoverDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_FONT_PANEL_POPOVER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXFontPanelPopoverDelegate, VX_FONT_PANEL_POPOVER_DELEGATE_PROTOCOL)
