/*
 * Makes NSLayoutManager answer a message for the rectangles of a character range; the lambda and
 * the free function below pass the ranges and the container on to rectArray unchanged.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/LayoutManagerAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSLayoutManager",
    .instanceMethods =
        {
            {"vx_rectsForCharacterRange:withinSelectedCharacterRange:inTextContainer:",
             [](const ns::LayoutManager& self, ns::Range range, ns::Range selected,
                const objc::Ref<ns::TextContainer>& container) {
               return vx_rectsForCharacterRange(self, range, selected, container);
             }},
        },
}};

}  // namespace

std::vector<ns::Rect> vx_rectsForCharacterRange(const ns::LayoutManager& layoutManager, ns::Range characterRange,
                                                ns::Range selectedCharacterRange,
                                                const objc::Ref<ns::TextContainer>& container) {
  // Both ranges count characters and have the same type, so swapping them would still compile.
  return layoutManager.rectArray(characterRange, selectedCharacterRange, container);
}
