#pragma once

#include <string>
#include <string_view>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Error.h"

// The colour of hexadecimal text: one optional "#", then a number read as the platform's hexadecimal
// scanner reads it (leading white space skipped, an optional "0x", digits of either case, up to the
// first other character). The number of characters after the "#", whatever they are, says how the
// number splits: 3 or 4 one-digit components, 6 or 8 two-digit ones, red first; alpha 1 when absent.
ns::Result<objc::Ref<ns::Color>> vx_colorWithHexString(std::string_view text);

// "#RRGGBB", or "#RRGGBBAA" with alpha, of the colour in sRGB, each component × 255 rounded half away
// from zero. Fails for a colour without an sRGB form and for one whose red, green or blue lies outside
// 0…1 there.
ns::Result<std::string> vx_hexStringIncludingAlpha(const ns::Color& color, bool includingAlpha);

// The view's separator-line colours: its vx_activeLineColor and vx_inactiveLineColor, nil for nil.
objc::Ref<ns::Color> vx_activeLineColorForView(const objc::Ref<ns::View>& view);
objc::Ref<ns::Color> vx_inactiveLineColorForView(const objc::Ref<ns::View>& view);
