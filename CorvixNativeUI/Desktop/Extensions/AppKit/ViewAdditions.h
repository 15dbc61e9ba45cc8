#pragma once

#include <cstdint>
#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/View.h"

// Whether the view's effective appearance is dark, by the framework's rule (vx_isDark).
bool vx_hasDarkEffectiveAppearance(const ns::View& view);
// The colour of the separator lines the framework's views draw: one shared colour for dark
// appearances (white 0.34), one for light ones (white 0.65, the system grey before version 11).
objc::Ref<ns::Color> vx_activeLineColor(const ns::View& view);
// The same colour: there is none of its own for inactive windows.
objc::Ref<ns::Color> vx_inactiveLineColor(const ns::View& view);

// Every autoresizing flag: both margins and the size on each axis.
inline constexpr std::uint64_t vx_autoresizingMaskAll = 63;

// Whether the window's first responder is this view or inside it (a field being edited counts).
bool vx_isViewOrDescendantFirstResponder(const ns::View& view);
// Pins the view's four edges to its superview's (the top, if asked, to the window's content
// layout guide); with removeAll, every constraint the superview held goes first.
void vx_anchorToSuperview(ns::View& view, bool useTopContentLayoutGuideAnchor = false,
                          bool removeAllConstraintsFromSuperview = false);
// An image of the view's bounds holding one bitmap at its screen's scale, drawn as display draws the
// view and its visible subviews; nothing for empty bounds.
objc::Ref<ns::Image> vx_screenshot(ns::View& view);
// All children first, then each child's own recursive list in turn.
std::vector<objc::Ref<ns::View>> vx_subviewsRecursive(const ns::View& view, bool recursive);
