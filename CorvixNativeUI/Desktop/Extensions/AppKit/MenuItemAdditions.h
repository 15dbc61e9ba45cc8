#pragma once

#include <string>

#include "Platform/AppKit/Geometry.h"
#include "Platform/Foundation/AttributedString.h"

// The standard size of a menu item's image: 16 x 16 points.
ns::Size vx_menuItemImageSize();
// The title of an item that shows a selection: the title in the 13-point menu font and the label
// colour, then, unless the subtitle is blank, two spaces, an arrow, two spaces and the subtitle in
// the 11-point menu font and light grey; truncated at the tail.
objc::Ref<ns::AttributedString> vx_attributedTitleForSelectionMenuItem(const std::string& title,
                                                                       const std::string& subtitle);
