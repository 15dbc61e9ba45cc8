#pragma once

#include <vector>

#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/TextContainer.h"
#include "Platform/Foundation/AttributedString.h"

namespace ns {

class TextStorage;

// Lays a text storage out in its containers (NSLayoutManager), on the text layout every other
// measurement uses, so a text has one size wherever it is measured.
class LayoutManager final : public objc::Object {
 public:
  static objc::Ref<LayoutManager> make() { return std::make_shared<LayoutManager>(); }
  OBJC_OBJECT

  objc::Ref<TextStorage> textStorage() const { return textStorage_.lock(); }
  const std::vector<objc::Ref<TextContainer>>& textContainers() const { return textContainers_; }
  void addTextContainer(const objc::Ref<TextContainer>& container);

  // The whole text lies in the first container: it has no height limit to spill over.
  Range glyphRange(const objc::Ref<TextContainer>& container) const;
  // The rectangle the laid-out text uses in the container: the lines' width plus the padding at
  // both ends, and their height; wrapped at the container's width less the padding. Empty text
  // uses no room.
  Rect usedRect(const objc::Ref<TextContainer>& container) const;
  void ensureLayout(const objc::Ref<TextContainer>&) const {}
  // The rectangles, in the container, of the lines the character range (UTF-16) covers: one per
  // line fragment, from the laid-out glyphs' x-ranges, each line's full height. None for a range
  // outside the text or a container that holds no text.
  std::vector<Rect> rectArray(Range characterRange, Range selectedCharacterRange,
                              const objc::Ref<TextContainer>& container) const;

  // Called by the storage and the containers.
  void setTextStorage(const objc::Ref<TextStorage>& storage) { textStorage_ = storage; }
  void textStorageEdited();
  void textContainerChanged(const TextContainer& container);

 private:
  objc::Weak<TextStorage> textStorage_;
  std::vector<objc::Ref<TextContainer>> textContainers_;
};

}  // namespace ns
