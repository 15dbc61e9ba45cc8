#pragma once

#include <limits>

#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class LayoutManager;
class TextView;

// The area that text is laid out in (NSTextContainer): a width, a height that is unbounded
// unless set, and the padding at both ends of each line.
class TextContainer final : public objc::Object {
 public:
  // The platform's "as large as it gets" dimension.
  static constexpr double unbounded = std::numeric_limits<float>::max();

  explicit TextContainer(Size size = {unbounded, unbounded}) : size_(size) {}
  static objc::Ref<TextContainer> make(Size size = {unbounded, unbounded}) {
    return std::make_shared<TextContainer>(size);
  }
  OBJC_OBJECT

  Size size() const { return size_; }
  void setSize(Size size);
  double lineFragmentPadding() const { return lineFragmentPadding_; }
  void setLineFragmentPadding(double padding);
  bool widthTracksTextView() const { return widthTracksTextView_; }
  void setWidthTracksTextView(bool tracks) { widthTracksTextView_ = tracks; }
  bool heightTracksTextView() const { return heightTracksTextView_; }
  void setHeightTracksTextView(bool tracks) { heightTracksTextView_ = tracks; }

  // Both held weakly: the layout manager holds its containers, the text view its storage.
  objc::Ref<LayoutManager> layoutManager() const { return layoutManager_.lock(); }
  void setLayoutManager(const objc::Ref<LayoutManager>& manager) { layoutManager_ = manager; }
  objc::Ref<TextView> textView() const { return textView_.lock(); }
  void setTextView(const objc::Ref<TextView>& view) { textView_ = view; }

 private:
  void changed();

  Size size_;
  double lineFragmentPadding_ = 5;
  bool widthTracksTextView_ = false;
  bool heightTracksTextView_ = false;
  objc::Weak<LayoutManager> layoutManager_;
  objc::Weak<TextView> textView_;
};

}  // namespace ns
