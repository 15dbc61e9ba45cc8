#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"

// Whether the view's effective appearance is dark, by the framework's rule (vx_isDark).
bool vx_hasDarkEffectiveAppearance(const ns::View& view);
// The colour of the separator lines the framework's views draw: one shared colour for dark
// appearances (white 0.34), one for light ones (white 0.65, the system grey before version 11).
objc::Ref<ns::Color> vx_activeLineColor(const ns::View& view);
// The same colour: there is none of its own for inactive windows.
objc::Ref<ns::Color> vx_inactiveLineColor(const ns::View& view);
