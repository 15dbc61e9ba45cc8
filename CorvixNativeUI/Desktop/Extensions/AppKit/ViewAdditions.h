#pragma once

#include <cstdint>
#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"

// Every autoresizing flag: both margins and the size on each axis.
inline constexpr std::uint64_t vx_autoresizingMaskAll = 63;

bool vx_hasDarkEffectiveAppearance(const ns::View& view);
// The framework's separator lines: white 0.34 on dark, 0.65 on light (grey before 11); the same
// object each time.
const objc::Ref<ns::Color>& vx_activeLineColor(const ns::View& view);
const objc::Ref<ns::Color>& vx_inactiveLineColor(const ns::View& view);
// Whether the window's first responder is this view or inside it (a field being edited counts).
bool vx_isViewOrDescendantFirstResponder(const ns::View& view);
// Pins the view's four edges to its superview's (the top, if asked, to the window's content
// layout guide); with removeAll, every constraint the superview held goes first.
void vx_anchorToSuperview(ns::View& view, bool useTopContentLayoutGuideAnchor = false,
                          bool removeAllConstraintsFromSuperview = false);
// All children first, then each child's own recursive list in turn.
std::vector<objc::Ref<ns::View>> vx_subviewsRecursive(const ns::View& view, bool recursive);
