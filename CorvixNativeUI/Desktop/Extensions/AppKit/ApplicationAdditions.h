#pragma once

#include <cstdint>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "Platform/AppKit/Application.h"

// Light and dark for the whole application, and short access to the application-wide sheet list.
// Any thread may call these: the model is touched on the main thread, waited for from others.

bool vx_hasDarkEffectiveAppearance(const ns::Application& application);
void vx_setDarkAppearance(ns::Application& application);
void vx_setLightAppearance(ns::Application& application);
// Follows the system again.
void vx_setAutomaticAppearance(ns::Application& application);
// 1 when the application shows dark, else 2; never 0.
std::int32_t vx_effectiveUITheme(const ns::Application& application);
// 0 automatic, 1 dark, 2 light; any other value stops the program.
void vx_setUITheme(ns::Application& application, std::int32_t theme);

const objc::Ref<VXSheetManager>& vx_sheetManager(const ns::Application& application);
void vx_trackSheet(const ns::Application& application, const objc::Ref<ns::Window>& sheet);
void vx_untrackSheet(const ns::Application& application, const objc::Ref<ns::Window>& sheet);
objc::Ref<ns::Window> vx_frontmostWindowIncludingSheets(const ns::Application& application, bool includingSheets);
