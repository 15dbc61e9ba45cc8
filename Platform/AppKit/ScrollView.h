#pragma once

#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/Color.h"

namespace ns {

// A view that shows part of a larger document view through its clip view, with optional
// scrollers and a border (NSScrollView).
class ScrollView : public View {
 public:
  enum class BorderType : std::uint64_t { none = 0, line = 1, bezel = 2, groove = 3 };
  // The width of a scroller that takes room from the content.
  static constexpr double scrollerWidth = 15;

  explicit ScrollView(Rect frame = {});
  static objc::Ref<ScrollView> make(Rect frame = {});
  OBJC_OBJECT

  const objc::Ref<ClipView>& contentView() const { NS_MAIN_THREAD_ONLY(); return clipView_; }
  // Another clip view takes the old one's place and its document view; nil keeps the old one.
  void setContentView(const objc::Ref<ClipView>& clipView);
  objc::Ref<View> documentView() const { NS_MAIN_THREAD_ONLY(); return clipView_->documentView(); }
  void setDocumentView(const objc::Ref<View>& view);

  bool hasVerticalScroller() const { NS_MAIN_THREAD_ONLY(); return hasVerticalScroller_; }
  void setHasVerticalScroller(bool has) { NS_MAIN_THREAD_ONLY(); hasVerticalScroller_ = has; tile(); }
  bool hasHorizontalScroller() const { NS_MAIN_THREAD_ONLY(); return hasHorizontalScroller_; }
  void setHasHorizontalScroller(bool has) { NS_MAIN_THREAD_ONLY(); hasHorizontalScroller_ = has; tile(); }
  bool autohidesScrollers() const { NS_MAIN_THREAD_ONLY(); return autohidesScrollers_; }
  void setAutohidesScrollers(bool hides) { NS_MAIN_THREAD_ONLY(); autohidesScrollers_ = hides; tile(); }
  // Whether the scroller is on screen: wanted, and not hidden for a document that fits.
  bool isVerticalScrollerShown() const;
  bool isHorizontalScrollerShown() const;

  BorderType borderType() const { NS_MAIN_THREAD_ONLY(); return borderType_; }
  void setBorderType(BorderType type) { NS_MAIN_THREAD_ONLY(); borderType_ = type; tile(); }
  bool drawsBackground() const { NS_MAIN_THREAD_ONLY(); return drawsBackground_; }
  void setDrawsBackground(bool draws) { NS_MAIN_THREAD_ONLY(); drawsBackground_ = draws; }
  objc::Ref<Color> backgroundColor() const {
    NS_MAIN_THREAD_ONLY();
    return backgroundColor_ ? backgroundColor_ : Color::system("controlBackgroundColor");
  }
  void setBackgroundColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); backgroundColor_ = color; }

  // Insets of the content from the edges (top, left, bottom, right); kept as data, the clip view is
  // not laid out by them.
  EdgeInsets contentInsets() const { NS_MAIN_THREAD_ONLY(); return contentInsets_; }
  void setContentInsets(EdgeInsets insets) { NS_MAIN_THREAD_ONLY(); contentInsets_ = insets; }
  // The size of the area that shows the document: the frame less border and shown scrollers.
  Size contentSize() const;
  Rect documentVisibleRect() const { NS_MAIN_THREAD_ONLY(); return clipView_->documentVisibleRect(); }
  // Scrolls the document so that the point is at the visible area's origin.
  void scrollToPoint(Point point) { NS_MAIN_THREAD_ONLY(); clipView_->scrollToPoint(point); }
  // Magnification: the clip view's bounds are its size over the magnification, their origin kept
  // by its constrainBoundsRect. Values outside the minimum and maximum are taken to the nearer
  // one; what is not a positive number is refused. allowsMagnification is the user's pinch only.
  bool allowsMagnification() const { NS_MAIN_THREAD_ONLY(); return allowsMagnification_; }
  void setAllowsMagnification(bool allows) { NS_MAIN_THREAD_ONLY(); allowsMagnification_ = allows; }
  double magnification() const { NS_MAIN_THREAD_ONLY(); return magnification_; }
  void setMagnification(double magnification);
  // The same keeping the point of the document (clip-view coordinates) where it is on screen.
  void setMagnification(double magnification, Point centeredAt);
  double minMagnification() const { NS_MAIN_THREAD_ONLY(); return minMagnification_; }
  void setMinMagnification(double minimum);
  double maxMagnification() const { NS_MAIN_THREAD_ONLY(); return maxMagnification_; }
  void setMaxMagnification(double maximum);
  // Lays the clip view out again after the frame, the scrollers or the border changed.
  void tile();

 protected:
  void didChangeFrameSize(Size oldSize) override;

 private:
  double borderWidth() const;
  // Sizes the clip view's bounds for the magnification, keeping the origin or the given point.
  void applyMagnification(std::optional<Point> anchor);

  objc::Ref<ClipView> clipView_;
  bool hasVerticalScroller_ = false;
  bool hasHorizontalScroller_ = false;
  bool autohidesScrollers_ = false;
  BorderType borderType_ = BorderType::none;
  bool drawsBackground_ = true;
  objc::Ref<Color> backgroundColor_;
  EdgeInsets contentInsets_;
  bool allowsMagnification_ = false;
  double magnification_ = 1;
  double minMagnification_ = 0.25;
  double maxMagnification_ = 4;
};

}  // namespace ns
