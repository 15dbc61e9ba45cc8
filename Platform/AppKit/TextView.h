#pragma once

#include "Platform/AppKit/LayoutManager.h"
#include "Platform/AppKit/Text.h"
#include "Platform/AppKit/TextContainer.h"
#include "Platform/AppKit/TextStorage.h"

namespace ns {

// A multi-line text view (NSTextView); a window's field editor is one. Its text lives in a text
// storage laid out in one container; a resizable view grows and shrinks with the laid-out text,
// within its minimum and maximum size.
class TextView : public Text {
 public:
  explicit TextView(Rect frame = {});
  static objc::Ref<TextView> make(Rect frame = {});
  OBJC_OBJECT

  const objc::Ref<TextStorage>& textStorage() const;
  objc::Ref<LayoutManager> layoutManager() const;
  objc::Ref<TextContainer> textContainer() const { NS_MAIN_THREAD_ONLY(); return container_; }
  void setTextContainer(const objc::Ref<TextContainer>& container);

  Size minSize() const { NS_MAIN_THREAD_ONLY(); return minSize_; }
  void setMinSize(Size size) { NS_MAIN_THREAD_ONLY(); minSize_ = size; }
  Size maxSize() const { NS_MAIN_THREAD_ONLY(); return maxSize_; }
  void setMaxSize(Size size) { NS_MAIN_THREAD_ONLY(); maxSize_ = size; }
  bool isVerticallyResizable() const { NS_MAIN_THREAD_ONLY(); return verticallyResizable_; }
  void setVerticallyResizable(bool resizable) { NS_MAIN_THREAD_ONLY(); verticallyResizable_ = resizable; }
  bool isHorizontallyResizable() const { NS_MAIN_THREAD_ONLY(); return horizontallyResizable_; }
  void setHorizontallyResizable(bool resizable) { NS_MAIN_THREAD_ONLY(); horizontallyResizable_ = resizable; }
  // The room between the view's edges and its container's, kept as data.
  Size textContainerInset() const { NS_MAIN_THREAD_ONLY(); return textContainerInset_; }
  void setTextContainerInset(Size inset) { NS_MAIN_THREAD_ONLY(); textContainerInset_ = inset; }
  bool drawsBackground() const { NS_MAIN_THREAD_ONLY(); return drawsBackground_; }
  void setDrawsBackground(bool draws) { NS_MAIN_THREAD_ONLY(); drawsBackground_ = draws; }

  using Text::insertText;
  // Typing in place of the range (the selection when its location is the largest 64-bit integer,
  // the platform's "not found"); raises NSRangeException for a range past the text.
  void insertText(const std::string& text, Range replacementRange);

  // Fits the resizable dimensions to the laid-out text, within the minimum and maximum size.
  void sizeToFit();
  // Called by the layout manager after the text or the container changed.
  void layoutDidChange();

 protected:
  void didReplaceText() override;
  void didChangeFrameSize(Size oldSize) override;

 private:
  // Wires storage, layout manager and container to the view, once it is shared.
  void attach() const;
  void fitContainerWidth();

  objc::Ref<TextStorage> storage_;
  objc::Ref<TextContainer> container_;
  Size minSize_;
  Size maxSize_{TextContainer::unbounded, TextContainer::unbounded};
  bool verticallyResizable_ = true;
  bool horizontallyResizable_ = false;
  bool drawsBackground_ = true;
  Size textContainerInset_;
  bool fitting_ = false;
};

}  // namespace ns
