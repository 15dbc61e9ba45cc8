/*
 * Lays out a clip view inside the border and scrollers, and magnifies the document by resizing the
 * clip view's bounds. A change of frame, border, scrollers, document or clip view runs tile, which
 * sets the clip view's frame from contentSize and renews the bounds when the magnification is not
 * 1. Both setMagnification overloads clamp their value and end in applyMagnification.
 */
#include "Platform/AppKit/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ns {
namespace {

// The lambda for setBorderType: caps the number at 3, so 7 becomes groove rather than a value the
// enum lacks. Those for magnification choose between the two overloads.
std::vector<objc::MethodDef> scrollViewMethods() {
  using S = ScrollView;
  return {
      {"contentView", &S::contentView},
      {"setContentView:", &S::setContentView},
      {"documentView", &S::documentView},
      {"setDocumentView:", &S::setDocumentView},
      {"hasVerticalScroller", &S::hasVerticalScroller},
      {"setHasVerticalScroller:", &S::setHasVerticalScroller},
      {"hasHorizontalScroller", &S::hasHorizontalScroller},
      {"setHasHorizontalScroller:", &S::setHasHorizontalScroller},
      {"autohidesScrollers", &S::autohidesScrollers},
      {"setAutohidesScrollers:", &S::setAutohidesScrollers},
      {"borderType", [](const S& s) { return static_cast<std::uint64_t>(s.borderType()); }},
      {"setBorderType:",
       [](S& s, std::uint64_t type) { s.setBorderType(static_cast<S::BorderType>(std::min<std::uint64_t>(type, 3))); }},
      {"drawsBackground", &S::drawsBackground},
      {"setDrawsBackground:", &S::setDrawsBackground},
      {"backgroundColor", &S::backgroundColor},
      {"setBackgroundColor:", &S::setBackgroundColor},
      {"contentSize", &S::contentSize},
      {"contentInsets", &S::contentInsets},
      {"setContentInsets:", &S::setContentInsets},
      {"documentVisibleRect", &S::documentVisibleRect},
      {"tile", &S::tile},
      {"allowsMagnification", &S::allowsMagnification},
      {"setAllowsMagnification:", &S::setAllowsMagnification},
      {"magnification", &S::magnification},
      {"setMagnification:", [](S& s, double magnification) { s.setMagnification(magnification); }},
      {"setMagnification:centeredAtPoint:", [](S& s, double magnification, Point point) { s.setMagnification(magnification, point); }},
      {"minMagnification", &S::minMagnification},
      {"setMinMagnification:", &S::setMinMagnification},
      {"maxMagnification", &S::maxMagnification},
      {"setMaxMagnification:", &S::setMaxMagnification},
  };
}

}  // namespace

OBJC_CLASS(ScrollView, "NSScrollView", .alloc = objc::allocate<ScrollView>, .superclass = "NSView",
           .instanceMethods = scrollViewMethods());

// With no border or scrollers yet, the clip view fills the frame. It is not a subview until make
// or setDocumentView adds it.
ScrollView::ScrollView(Rect frame) : View(frame), clipView_(ClipView::make({0, 0, frame.size.width, frame.size.height})) {}

objc::Ref<ScrollView> ScrollView::make(Rect frame) {
  auto view = std::make_shared<ScrollView>(frame);
  view->addSubview(view->clipView_);
  return view;
}

void ScrollView::setDocumentView(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (clipView_->superview().get() != this) addSubview(clipView_);
  clipView_->setDocumentView(view);
  tile();
}

void ScrollView::setContentView(const objc::Ref<ClipView>& clipView) {
  NS_MAIN_THREAD_ONLY();
  if (!clipView || clipView == clipView_) return;
  // The document is read while clipView_ is still the old clip view. tile comes last, so that the
  // new one gets both its frame and the magnification.
  const auto document = clipView_->documentView();
  clipView_->removeFromSuperview();
  clipView_ = clipView;
  addSubview(clipView_);
  clipView_->setDocumentView(document);
  tile();
}

// The width of one edge; callers that need both sides double it. line and bezel share the default
// of 1.
double ScrollView::borderWidth() const {
  switch (borderType_) {
    case BorderType::none: return 0;
    case BorderType::groove: return 2;
    default: return 1;
  }
}

bool ScrollView::isVerticalScrollerShown() const {
  NS_MAIN_THREAD_ONLY();
  if (!hasVerticalScroller_) return false;
  if (!autohidesScrollers_) return true;
  const auto document = documentView();
  // Compares with the frame less border rather than contentSize, which calls this method and would
  // recurse. In a frame 100 high with a groove border, 96 is left: a document 97 high shows the
  // scroller, one 96 high does not.
  return document && document->frame().height() > frame().height() - 2 * borderWidth();
}

bool ScrollView::isHorizontalScrollerShown() const {
  NS_MAIN_THREAD_ONLY();
  if (!hasHorizontalScroller_) return false;
  if (!autohidesScrollers_) return true;
  const auto document = documentView();
  return document && document->frame().width() > frame().width() - 2 * borderWidth();
}

Size ScrollView::contentSize() const {
  NS_MAIN_THREAD_ONLY();
  const double border = 2 * borderWidth();
  // A frame smaller than its border and scrollers gives 0: a width of 10 less a scroller of 15
  // would be -5.
  return {std::max(0.0, frame().width() - border - (isVerticalScrollerShown() ? scrollerWidth : 0)),
          std::max(0.0, frame().height() - border - (isHorizontalScrollerShown() ? scrollerWidth : 0))};
}

void ScrollView::tile() {
  NS_MAIN_THREAD_ONLY();
  const Size content = contentSize();
  const double border = borderWidth();
  // The horizontal scroller lies below the clip view, which therefore starts above it. A 200 by
  // 100 frame with a line border and that scroller alone gives the clip view {1, 16, 198, 83}.
  const double bottom = border + (isHorizontalScrollerShown() ? scrollerWidth : 0);
  clipView_->setFrame({border, bottom, content.width, content.height});
  // The bounds follow from the frame's size, so a new frame needs them worked out again.
  if (magnification_ != 1) applyMagnification(std::nullopt);
}

namespace {

// Rejects NaN as well as zero, negatives and infinity: std::clamp would let NaN through, and
// applyMagnification divides by the result.
bool usable(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

void ScrollView::setMagnification(double magnification) {
  NS_MAIN_THREAD_ONLY();
  if (!usable(magnification)) return;
  // std::clamp needs minimum <= maximum, which the two limit setters maintain.
  magnification_ = std::clamp(magnification, minMagnification_, maxMagnification_);
  applyMagnification(std::nullopt);
}

void ScrollView::setMagnification(double magnification, Point centeredAt) {
  NS_MAIN_THREAD_ONLY();
  if (!usable(magnification) || !std::isfinite(centeredAt.x) || !std::isfinite(centeredAt.y)) return;
  magnification_ = std::clamp(magnification, minMagnification_, maxMagnification_);
  applyMagnification(centeredAt);
}

void ScrollView::setMinMagnification(double minimum) {
  NS_MAIN_THREAD_ONLY();
  if (!usable(minimum)) return;
  minMagnification_ = minimum;
  // A minimum above the maximum takes the maximum along: from 0.25 and 4, a minimum of 5 makes
  // both 5. Both limits are set before setMagnification, which clamps against them.
  maxMagnification_ = std::max(maxMagnification_, minimum);
  if (magnification_ < minimum) setMagnification(minimum);
}

void ScrollView::setMaxMagnification(double maximum) {
  NS_MAIN_THREAD_ONLY();
  if (!usable(maximum)) return;
  maxMagnification_ = maximum;
  // The mirror case: a maximum of 0.1 lowers a minimum of 0.25 to 0.1 as well.
  minMagnification_ = std::min(minMagnification_, maximum);
  if (magnification_ > maximum) setMagnification(maximum);
}

void ScrollView::applyMagnification(std::optional<Point> anchor) {
  const Rect old = clipView_->bounds();
  const Size visible = clipView_->frame().size;
  const Size size{visible.width / magnification_, visible.height / magnification_};
  // The anchor stays at the same fraction of the visible area.
  Point origin = old.origin;
  // Empty old bounds have no fraction to keep and would divide by zero, so the old origin stays.
  // Otherwise, with x from 100, width 100 and anchor 150, the fraction is 0.5; at a new width of
  // 50 the origin becomes 150 - 0.5 * 50 = 125.
  if (anchor && old.width() > 0 && old.height() > 0) {
    origin = {anchor->x - (anchor->x - old.minX()) / old.width() * size.width,
              anchor->y - (anchor->y - old.minY()) / old.height() * size.height};
  }
  clipView_->setBoundsSize(size);
  // The clip view has the last word on the origin, so an anchor may shift when the computed origin
  // is not allowed.
  clipView_->setBoundsOrigin(clipView_->constrainBoundsRect({origin, size}).origin);
}

void ScrollView::didChangeFrameSize(Size) { tile(); }

}  // namespace ns
