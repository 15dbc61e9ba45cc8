#pragma once

#include <vector>

#include "Platform/AppKit/LayoutManager.h"

// The layout manager's rectangles for the character range within the selected range in the
// container, in order; none when the range is not laid out.
std::vector<ns::Rect> vx_rectsForCharacterRange(const ns::LayoutManager& layoutManager, ns::Range characterRange,
                                                ns::Range selectedCharacterRange,
                                                const objc::Ref<ns::TextContainer>& container);
