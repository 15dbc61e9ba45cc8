#pragma once

#include "Platform/AppKit/View.h"

namespace ns {

// The view of a scroll view that shows part of the document view (NSClipView): its bounds
// origin is the document's point at the visible area's origin.
class ClipView : public View {
 public:
  using View::View;
  static objc::Ref<ClipView> make(Rect frame = {}) { return std::make_shared<ClipView>(frame); }
  OBJC_OBJECT

  objc::Ref<View> documentView() const;
  void setDocumentView(const objc::Ref<View>& view);
  // Moves the visible area to the point, kept within the document.
  void scrollToPoint(Point point);
  Rect documentVisibleRect() const;
  // The bounds the clip view takes for a proposed one: its origin kept within the document (at the
  // document's origin on an axis where the document is smaller). Scrolling goes through it.
  virtual Rect constrainBoundsRect(Rect proposed) const;
  virtual bool drawsBackground() const { NS_MAIN_THREAD_ONLY(); return drawsBackground_; }
  virtual void setDrawsBackground(bool draws) { NS_MAIN_THREAD_ONLY(); drawsBackground_ = draws; }

 private:
  bool drawsBackground_ = true;
};

}  // namespace ns
