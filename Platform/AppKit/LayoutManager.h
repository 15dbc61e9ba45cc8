#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/TextContainer.h"
#include "Platform/Foundation/AttributedString.h"

namespace ns {

class TextStorage;

// Lays a text storage out in its containers (NSLayoutManager), on the text layout every other
// measurement uses, so a text has one size wherever it is measured.
class LayoutManager final : public objc::Object {
 public:
  // The platform's NSNotFound.
  static constexpr std::size_t notFound = std::numeric_limits<std::int64_t>::max();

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

  // The index (UTF-16) of the character nearest the point in the container (y growing downwards)
  // and, when asked, how far across it the point lies; NSNotFound for a container that holds no
  // text, and 0 for empty text.
  std::size_t characterIndex(Point point, const objc::Ref<TextContainer>& container, double* fraction = nullptr) const;
  // The height of a line in the font (the system font when none is given).
  double defaultLineHeight(const objc::Ref<Font>& font) const;

  // Called by the storage and the containers.
  void setTextStorage(const objc::Ref<TextStorage>& storage) { textStorage_ = storage; }
  void textStorageEdited();
  void textContainerChanged(const TextContainer& container);

 private:
  objc::Weak<TextStorage> textStorage_;
  std::vector<objc::Ref<TextContainer>> textContainers_;
};

}  // namespace ns
