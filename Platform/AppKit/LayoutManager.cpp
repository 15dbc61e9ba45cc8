/*
 * Answers geometry questions about the text storage, such as used size, range rectangles and the
 * character at a point, by calling TextLayout anew each time; nothing laid out is kept here. Only
 * the first text container holds text, and any other gets an empty answer or notFound. TextLayout
 * works without the container's padding, so each method narrows the width and shifts the
 * coordinates by it. Edits and container changes are passed on to the containers' text views
 * through layoutDidChange.
 */
#include "Platform/AppKit/LayoutManager.h"

#include <algorithm>

#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(LayoutManager, "NSLayoutManager",
           .alloc = objc::allocate<LayoutManager>,
           .instanceMethods = {
               {"textStorage", &LayoutManager::textStorage},
               {"textContainers", &LayoutManager::textContainers},
               {"addTextContainer:", &LayoutManager::addTextContainer},
               {"glyphRangeForTextContainer:", &LayoutManager::glyphRange},
               {"usedRectForTextContainer:", &LayoutManager::usedRect},
               {"ensureLayoutForTextContainer:", &LayoutManager::ensureLayout},
               {"defaultLineHeightForFont:", &LayoutManager::defaultLineHeight},
               {"characterIndexForPoint:inTextContainer:fractionOfDistanceBetweenInsertionPoints:",
                [](const LayoutManager& self, Point point, const objc::Ref<TextContainer>& container,
                   const objc::Ref<objc::Reference>& fraction) {
                  // The reference is optional, so the fraction goes into a local first and is
                  // copied out only when the sender gave one.
                  double distance = 0;
                  const auto index = self.characterIndex(point, container, &distance);
                  if (fraction) fraction->setValue(objc::Value(distance));
                  return static_cast<std::int64_t>(index);
                }},
               // The rectangles come back as the result; the count, when asked for, in the reference.
               {"rectArrayForCharacterRange:withinSelectedCharacterRange:inTextContainer:rectCount:",
                [](const LayoutManager& self, Range range, Range selected, const objc::Ref<TextContainer>& container,
                   const objc::Ref<objc::Reference>& count) {
                  auto rects = self.rectArray(range, selected, container);
                  if (count) count->setValue(objc::Value(static_cast<std::uint64_t>(rects.size())));
                  return rects;
                }},
           });

void LayoutManager::addTextContainer(const objc::Ref<TextContainer>& container) {
  // A null container or one already in the list is ignored, so each is listed once and notified
  // once per edit.
  if (!container || std::ranges::find(textContainers_, container) != textContainers_.end()) return;
  textContainers_.push_back(container);
  // The container is linked to this manager before its view hears of the change, so a view that
  // asks for its layout in response can reach it.
  container->setLayoutManager(std::static_pointer_cast<LayoutManager>(self()));
  textContainerChanged(*container);
}

Range LayoutManager::glyphRange(const objc::Ref<TextContainer>& container) const {
  const auto storage = textStorage();
  if (!storage || textContainers_.empty() || container != textContainers_.front()) return {};
  // Glyphs are counted as characters, one for one: a text of length 5 gives {0, 5}.
  return {0, storage->length()};
}

Rect LayoutManager::usedRect(const objc::Ref<TextContainer>& container) const {
  const auto storage = textStorage();
  if (!storage || !container || textContainers_.empty() || container != textContainers_.front()) return {};
  // Empty text uses no space at all, not even the padding.
  if (storage->length() == 0) return {};
  const double padding = container->lineFragmentPadding();
  const double width = container->size().width;
  // The padding is taken off both sides: a width of 200 with padding 5 wraps at 190, and a width
  // of 8 is held at 0 instead of -2. From the unbounded width on there is no wrapping.
  const auto wrap = width >= TextContainer::unbounded ? std::nullopt : std::optional(std::max(0.0, width - 2 * padding));
  const Size lines = TextLayout::size(storage->string(), TextLayout::fontRuns(*storage->attributedString()), wrap);
  return {0, 0, lines.width + 2 * padding, lines.height};
}

std::vector<Rect> LayoutManager::rectArray(Range characterRange, Range,
                                           const objc::Ref<TextContainer>& container) const {
  const auto storage = textStorage();
  if (!storage || !container || textContainers_.empty() || container != textContainers_.front()) return {};
  // A range that starts at the end or beyond has no rectangles: with length 5, location 5 already
  // gives none.
  if (characterRange.location >= storage->length()) return {};
  const double padding = container->lineFragmentPadding();
  const double width = container->size().width;
  // Must match the wrap width in usedRect and characterIndex, or the rectangles would follow other
  // line breaks than the rest of the layout.
  const auto wrap = width >= TextContainer::unbounded ? std::nullopt : std::optional(std::max(0.0, width - 2 * padding));
  auto rects = TextLayout::rangeRects(storage->string(), TextLayout::fontRuns(*storage->attributedString()), wrap,
                                      characterRange);
  // The rectangles are measured from the start of the text, so they move right by the left padding
  // to fit the container.
  for (auto& rect : rects) rect = rect.offsetBy(padding, 0);
  return rects;
}

std::size_t LayoutManager::characterIndex(Point point, const objc::Ref<TextContainer>& container, double* fraction) const {
  // Set first, so that the early returns below also leave the caller a defined value.
  if (fraction) *fraction = 0;
  const auto storage = textStorage();
  if (!storage || !container || textContainers_.empty() || container != textContainers_.front()) return notFound;
  const double padding = container->lineFragmentPadding();
  const double width = container->size().width;
  const auto wrap = width >= TextContainer::unbounded ? std::nullopt : std::optional(std::max(0.0, width - 2 * padding));
  // The reverse of the shift in rectArray: x 25 in the container with padding 5 is x 20 in the
  // text.
  const auto hit = TextLayout::characterIndex(storage->string(), TextLayout::fontRuns(*storage->attributedString()), wrap,
                                              {point.x - padding, point.y});
  // No hit in an existing layout gives index 0 with fraction 0; notFound is kept for a missing
  // storage or a container that holds no text.
  if (!hit) return 0;
  if (fraction) *fraction = hit->fraction;
  return hit->index;
}

double LayoutManager::defaultLineHeight(const objc::Ref<Font>& font) const {
  // A null font is measured as the system font, so there is always a height to return.
  return TextLayout::lineHeight(font ? font : Font::systemFont(0));
}

void LayoutManager::textStorageEdited() {
  // Iterates over a copy, because a view's reaction may add a container and so invalidate
  // iterators into the member.
  const auto containers = textContainers_;
  for (const auto& container : containers)
    if (const auto view = container->textView()) view->layoutDidChange();
}

void LayoutManager::textContainerChanged(const TextContainer& container) {
  // Tells only this container's view; a container without a view needs no notice, as the next
  // question measures afresh.
  if (const auto view = container.textView()) view->layoutDidChange();
}

}  // namespace ns
