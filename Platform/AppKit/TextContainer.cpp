/*
 * Exposes the text container as NSTextContainer and passes changes of its size and line padding on
 * to its layout manager. Both setters store the new value first and then call changed, so the
 * manager reads the current state.
 */
#include "Platform/AppKit/TextContainer.h"

#include "Platform/AppKit/LayoutManager.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

// The size and containerSize selectors, initialisers included, lead to the same getter and setter,
// so the two names cannot disagree.
OBJC_CLASS(TextContainer, "NSTextContainer",
           .alloc = objc::allocate<TextContainer>,
           .instanceMethods = {
               {"initWithSize:", &TextContainer::setSize},
               {"initWithContainerSize:", &TextContainer::setSize},
               {"size", &TextContainer::size},
               {"setSize:", &TextContainer::setSize},
               {"containerSize", &TextContainer::size},
               {"setContainerSize:", &TextContainer::setSize},
               {"lineFragmentPadding", &TextContainer::lineFragmentPadding},
               {"setLineFragmentPadding:", &TextContainer::setLineFragmentPadding},
               {"widthTracksTextView", &TextContainer::widthTracksTextView},
               {"setWidthTracksTextView:", &TextContainer::setWidthTracksTextView},
               {"heightTracksTextView", &TextContainer::heightTracksTextView},
               {"setHeightTracksTextView:", &TextContainer::setHeightTracksTextView},
               {"layoutManager", &TextContainer::layoutManager},
               {"textView", &TextContainer::textView},
           });

void TextContainer::setSize(Size size) {
  // Setting an equal value stops here and does not trouble the layout manager.
  if (size == size_) return;
  size_ = size;
  changed();
}

void TextContainer::setLineFragmentPadding(double padding) {
  if (padding == lineFragmentPadding_) return;
  lineFragmentPadding_ = padding;
  changed();
}

void TextContainer::changed() {
  // The manager is held weakly; with none set or alive, the new value is simply kept.
  if (const auto manager = layoutManager()) manager->textContainerChanged(*this);
}

}  // namespace ns
