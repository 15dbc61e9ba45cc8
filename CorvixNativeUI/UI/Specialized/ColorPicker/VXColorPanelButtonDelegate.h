/*
 * Declares the delegate protocol through one method table, which feeds both the C++ interface and
 * the adapter for foreign objects.
 */
#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Protocol.h"

// A forward declaration is enough, since the table names the button only inside a Ref.
class VXColorPanelButton;

// Told of every colour the user picks for a colour panel button.
#define VX_COLOR_PANEL_BUTTON_DELEGATE_PROTOCOL(X, C)                                                          \
  X(C, void, colorPanelButtonDidChangeColor, "colorPanelButton:didChangeColor:", , const objc::Ref<VXColorPanelButton>&, \
    const objc::Ref<ns::Color>&)

class VXColorPanelButtonDelegate {
 public:
  virtual ~VXColorPanelButtonDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_COLOR_PANEL_BUTTON_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXColorPanelButtonDelegate, VX_COLOR_PANEL_BUTTON_DELEGATE_PROTOCOL)
