#pragma once

#include <cstdint>

#include "Platform/ObjC/Protocol.h"

class VXUIThemeManager;

#define VX_UI_THEME_MANAGER_LISTENER_PROTOCOL(X, C)                                                 \
  X(C, void, uiThemeManager, "uiThemeManager:didChangeEffectiveTheme:", , const objc::Ref<VXUIThemeManager>&, \
    std::int32_t)

// Told, on the main thread, the theme the application shows after its appearance changed (1 dark,
// 2 light). The managed program implements it.
class VXUIThemeManagerListener {
 public:
  virtual ~VXUIThemeManagerListener() = default;
  OBJC_PROTOCOL_MEMBERS(VX_UI_THEME_MANAGER_LISTENER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXUIThemeManagerListener, VX_UI_THEME_MANAGER_LISTENER_PROTOCOL)
