/*
 * Implements the view tree: geometry, subviews, appearance, tracking areas and drawing, plus the
 * table that exposes them by selector. Parents own their children through subviews_, while each
 * child points back weakly, and most queries climb that back link. Frame changes go through
 * setFrame, which resizes children by mask, then by pinned edges, and then tells observers.
 * Changes of tree go through addSubview and removeFromSuperview, which keep superview, window and
 * appearance in step. Drawing starts at display, which records the view and its subviews into a
 * graphics context, and cacheDisplayInRect renders that record into a bitmap.
 */
#include "Platform/AppKit/View.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace ns {
namespace {

// One axis of the springs and struts: the change is shared among the flexible parts in proportion
// to their lengths in the old superview (evenly when those are all zero), so that a zero margin
// stays zero and equal margins stay equal.
void resizeAxis(double& origin, double& length, double oldParentLength, double delta, bool minFlexible,
                bool sizeFlexible, bool maxFlexible) {
  // Example with all three parts flexible: origin 10, length 80 and old parent length 100 give
  // parts 10, 80 and 10. A delta of 50 is then shared as 5, 40 and 5, so the origin becomes 15,
  // the length 120, and the far margin 15.
  const int flexible = int(minFlexible) + int(sizeFlexible) + int(maxFlexible);
  if (flexible == 0 || delta == 0) return;
  // A negative margin, where the view sticks out of its parent, counts as zero, so that no share
  // is negative or larger than the whole change.
  const double minPart = minFlexible ? std::max(0.0, origin) : 0;
  const double sizePart = sizeFlexible ? length : 0;
  const double maxPart = maxFlexible ? std::max(0.0, oldParentLength - origin - length) : 0;
  const double total = minPart + sizePart + maxPart;
  const auto share = [&](bool isFlexible, double part) {
    if (!isFlexible) return 0.0;
    // With every flexible part at zero there are no proportions to keep; the even split also
    // avoids a division by zero.
    return total > 0 ? delta * part / total : delta / flexible;
  };
  origin += share(minFlexible, minPart);
  // The far margin's share is not stored anywhere: it only lowers what the other two receive. The
  // length stops at zero when the parent shrinks by more than the view can give.
  length = std::max(0.0, length + share(sizeFlexible, sizePart));
}

}  // namespace

namespace {

std::vector<objc::MethodDef> viewMethods() {
  // Wrappers stand where a member pointer would not do: addSubview is overloaded, display returns
  // a context that the selector does not hand on, and cacheDisplayInRect takes a reference where
  // the caller may pass nil.
  return {
      {"initWithFrame:", [](View& v, Rect frame) { v.setFrame(frame); }},
      {"frame", &View::frame},
      {"setFrame:", &View::setFrame},
      {"setFrameSize:", &View::setFrameSize},
      {"setFrameOrigin:", &View::setFrameOrigin},
      {"bounds", &View::bounds},
      {"setBoundsOrigin:", &View::setBoundsOrigin},
      {"setBoundsSize:", &View::setBoundsSize},
      {"isFlipped", &View::isFlipped},
      {"enclosingScrollView", &View::enclosingScrollView},
      {"enclosingMenuItem", &View::enclosingMenuItem},
      {"translatesAutoresizingMaskIntoConstraints", &View::translatesAutoresizingMaskIntoConstraints},
      {"setTranslatesAutoresizingMaskIntoConstraints:", &View::setTranslatesAutoresizingMaskIntoConstraints},
      {"autoresizingMask", &View::autoresizingMask},
      {"setAutoresizingMask:", &View::setAutoresizingMask},
      {"autoresizesSubviews", &View::autoresizesSubviews},
      {"setAutoresizesSubviews:", &View::setAutoresizesSubviews},
      {"resizeWithOldSuperviewSize:", &View::resizeWithOldSuperviewSize},
      {"resizeSubviewsWithOldSize:", &View::resizeSubviewsWithOldSize},
      {"postsFrameChangedNotifications", &View::postsFrameChangedNotifications},
      {"setPostsFrameChangedNotifications:", &View::setPostsFrameChangedNotifications},
      {"superview", &View::superview},
      {"subviews", &View::subviews},
      {"addSubview:", [](View& v, const objc::Ref<View>& sub) { v.addSubview(sub); }},
      {"addSubview:positioned:relativeTo:",
       [](View& v, const objc::Ref<View>& sub, std::int64_t place, const objc::Ref<View>& other) {
         // Only the sign counts: a negative place means below, while zero and positive values mean
         // above.
         v.addSubview(sub, place < 0 ? View::WindowOrdering::below : View::WindowOrdering::above, other);
       }},
      {"removeFromSuperview", &View::removeFromSuperview},
      {"willOpenMenu:withEvent:", &View::willOpenMenu},
      {"setSubviews:", &View::setSubviews},
      {"isDescendantOf:", &View::isDescendantOf},
      {"sortSubviewsUsingFunction:context:",
       [](View& v, const objc::BlockRef& compare, const objc::Value& context) {
         if (!compare) return;
         v.sortSubviews([&](const objc::Ref<View>& a, const objc::Ref<View>& b) {
           const std::array<objc::Value, 3> args{objc::Value(a), objc::Value(b), context};
           // Just the sign of the block's answer is used. The caller's context goes along
           // unchanged as the third argument of each comparison.
           const auto order = (*compare)(args).int64Value();
           return order < 0 ? ComparisonResult::orderedAscending
                            : order > 0 ? ComparisonResult::orderedDescending : ComparisonResult::orderedSame;
         });
       }},
      {"constraints", &View::constraints},
      {"addConstraint:", &View::addConstraint},
      {"addConstraints:", &View::addConstraints},
      {"removeConstraints:", &View::removeConstraints},
      {"topAnchor", &View::topAnchor},
      {"bottomAnchor", &View::bottomAnchor},
      {"leftAnchor", &View::leftAnchor},
      {"rightAnchor", &View::rightAnchor},
      {"leadingAnchor", &View::leadingAnchor},
      {"trailingAnchor", &View::trailingAnchor},
      {"centerXAnchor", &View::centerXAnchor},
      {"widthAnchor", &View::widthAnchor},
      {"heightAnchor", &View::heightAnchor},
      {"window", &View::window},
      {"hitTest:", &View::hitTest},
      {"resetCursorRects", &View::resetCursorRects},
      {"addCursorRect:cursor:", &View::addCursorRect},
      {"discardCursorRects", &View::discardCursorRects},
      {"convertPoint:toView:", &View::convertPointToView},
      {"convertPoint:fromView:", &View::convertPointFromView},
      {"convertRect:toView:", &View::convertRectToView},
      {"convertRect:fromView:", &View::convertRectFromView},
      {"visibleRect", &View::visibleRect},
      {"scrollRectToVisible:", &View::scrollRectToVisible},
      {"isHidden", &View::isHidden},
      {"setHidden:", &View::setHidden},
      {"isHiddenOrHasHiddenAncestor", &View::isHiddenOrHasHiddenAncestor},
      {"alphaValue", &View::alphaValue},
      {"setAlphaValue:", &View::setAlphaValue},
      {"animator", &View::animator},
      {"identifier", &View::identifier},
      {"setIdentifier:", &View::setIdentifier},
      {"toolTip", &View::toolTip},
      {"setToolTip:", &View::setToolTip},
      {"tag", &View::tag},
      {"viewWithTag:", &View::viewWithTag},
      {"acceptsFirstMouse:", &View::acceptsFirstMouse},
      {"wantsLayer", &View::wantsLayer},
      {"setWantsLayer:", &View::setWantsLayer},
      {"layer", &View::layer},
      {"shadow", &View::shadow},
      {"setShadow:", &View::setShadow},
      {"appearance", &View::appearance},
      {"setAppearance:", &View::setAppearance},
      {"effectiveAppearance", &View::effectiveAppearance},
      {"viewDidChangeEffectiveAppearance", &View::viewDidChangeEffectiveAppearance},
      {"addObserver:forKeyPath:options:context:", &View::addObserver},
      {"removeObserver:forKeyPath:", &View::removeObserver},
      {"trackingAreas", &View::trackingAreas},
      {"addTrackingArea:", &View::addTrackingArea},
      {"removeTrackingArea:", &View::removeTrackingArea},
      {"updateTrackingAreas", &View::updateTrackingAreas},
      {"addTrackingRect:owner:userData:assumeInside:", &View::addTrackingRect},
      {"removeTrackingRect:", &View::removeTrackingRect},
      {"needsDisplay", &View::needsDisplay},
      {"setNeedsDisplay:", &View::setNeedsDisplay},
      {"needsLayout", &View::needsLayout},
      {"setNeedsLayout:", &View::setNeedsLayout},
      {"drawRect:", &View::draw},
      {"display", [](View& v) { v.display(); }},
      {"bitmapImageRepForCachingDisplayInRect:", &View::bitmapImageRepForCachingDisplayInRect},
      {"cacheDisplayInRect:toBitmapImageRep:",
       [](View& v, Rect rect, const objc::Ref<BitmapImageRep>& bitmap) {
         if (bitmap) v.cacheDisplayInRect(rect, *bitmap);
       }},
  };
}

}  // namespace

OBJC_CLASS(View, "NSView",
         .alloc = objc::allocate<View>,
         .superclass = "NSResponder",
         .instanceMethods = viewMethods());

// The single path for frame changes: the setters for size and origin, autoresizing and pinned
// edges all end here. A frame equal to the present one triggers no layout or notification, which
// lets nested layout come to rest.
void View::setFrame(Rect frame) {
  NS_MAIN_THREAD_ONLY();
  const Point oldOrigin = frame_.origin;
  const Size oldSize = frame_.size;
  frame_.origin = frame.origin;
  frame_.size = frame.size;
  // The bounds take the frame's size on each call, which replaces a size given earlier to
  // setBoundsSize. This must come before the children are resized, since they read the new size
  // from their parent's bounds.
  boundsSize_ = frame.size;
  if (oldSize != frame.size && autoresizesSubviews_) resizeSubviewsWithOldSize(oldSize);
  // Runs after the autoresizing masks, so that for a child pinned on all four edges the
  // constraints have the last word.
  if (oldSize != frame.size) fitPinnedSubviews();
  if (oldSize != frame.size) didChangeFrameSize(oldSize);
  if (oldSize != frame.size) ViewController::viewDidChangeSize(*this);
  // A pure move skips the layout steps above but still posts the notification and refreshes the
  // tracking areas.
  if (oldSize != frame.size || oldOrigin != frame.origin) {
    frameChanged();
    updateTrackingAreas();
  }
}

void View::setFrameSize(Size size) { NS_MAIN_THREAD_ONLY(); setFrame({frame_.origin, size}); }

void View::setFrameOrigin(Point origin) { NS_MAIN_THREAD_ONLY(); setFrame({origin, frame_.size}); }

void View::setBoundsOrigin(Point origin) {
  NS_MAIN_THREAD_ONLY();
  // The conversions subtract this origin on the way to the window, so a larger origin shifts the
  // content back by as much. The frame stays as it is, and so no frame notification is posted.
  boundsOrigin_ = origin;
  needsDisplay_ = true;
}

void View::setBoundsSize(Size size) {
  NS_MAIN_THREAD_ONLY();
  boundsSize_ = size;
  needsDisplay_ = true;
}

void View::frameChanged() {
  needsDisplay_ = true;
  // The notification is opt-in and goes out synchronously with the view as its object, after the
  // new frame is stored and the subviews are laid out.
  if (postsFrameChanged_) NotificationCenter::defaultCenter()->post(frameDidChangeNotification, objc::Value(self()));
}

void View::resizeSubviewsWithOldSize(Size oldSize) {
  NS_MAIN_THREAD_ONLY();
  // Iterates over a copy, because resizing a child may run observers that add or remove subviews
  // of this view.
  const auto children = subviews_;
  for (const auto& child : children) child->resizeWithOldSuperviewSize(oldSize);
}

void View::resizeWithOldSuperviewSize(Size oldSize) {
  NS_MAIN_THREAD_ONLY();
  const auto parent = superview();
  if (!parent || autoresizingMask_ == notSizable) return;
  // The parent has already stored its new size when this runs, so the old one must come in as an
  // argument to work out the change.
  const Size newSize = parent->bounds().size;
  Rect f = frame_;
  resizeAxis(f.origin.x, f.size.width, oldSize.width, newSize.width - oldSize.width, autoresizingMask_ & minXMargin,
             autoresizingMask_ & widthSizable, autoresizingMask_ & maxXMargin);
  resizeAxis(f.origin.y, f.size.height, oldSize.height, newSize.height - oldSize.height, autoresizingMask_ & minYMargin,
             autoresizingMask_ & heightSizable, autoresizingMask_ & maxYMargin);
  // Going through setFrame carries the change on to this view's own subviews.
  setFrame(f);
}

// A view counts as a descendant of itself. addSubview relies on this to refuse both a view added
// to itself and a cycle.
bool View::isDescendantOf(const objc::Ref<View>& view) const {
  NS_MAIN_THREAD_ONLY();
  if (!view) return false;
  for (const View* v = this; v; v = v->superview_.lock().get())
    if (v == view.get()) return true;
  return false;
}

void View::addSubview(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  addSubview(view, WindowOrdering::above, nullptr);
}

void View::addSubview(const objc::Ref<View>& view, WindowOrdering place, const objc::Ref<View>& relativeTo) {
  NS_MAIN_THREAD_ONLY();
  if (!view) return;
  if (isDescendantOf(view)) fatal("NSView: a view cannot be added to itself or to one of its own subviews");
  // The removal comes before any index is worked out, so adding a view that is already here moves
  // it, and the index refers to the list without it.
  if (view->superview()) view->removeFromSuperview();
  // Without a usable neighbour, below means the start of the list, which is drawn first, and above
  // means its end, which is drawn last and hit first.
  std::size_t index = place == WindowOrdering::below ? 0 : subviews_.size();
  if (relativeTo) {
    const auto it = std::ranges::find(subviews_, relativeTo);
    // For a neighbour at index 2, below inserts at 2 and above at 3. A neighbour that is not among
    // the subviews, or that is the added view itself, leaves the default index.
    if (it != subviews_.end()) index = std::size_t(it - subviews_.begin()) + (place == WindowOrdering::below ? 0 : 1);
  }
  insertSubview(view, index);
}

void View::insertSubview(const objc::Ref<View>& view, std::size_t index) {
  // Taken before the view gets its new parent, because a view without an appearance of its own
  // inherits one and may look different afterwards.
  const auto before = view->effectiveAppearance();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  // The parent link must be set before the window is passed down and the hooks run, so that these
  // already see the view in its new place.
  view->superview_ = std::static_pointer_cast<View>(self());
  view->setWindow(window());
  view->viewDidMoveToSuperview();
  if (view->effectiveAppearance() != before) view->effectiveAppearanceChanged();
  needsDisplay_ = true;
}

void View::addConstraint(const objc::Ref<LayoutConstraint>& constraint) {
  NS_MAIN_THREAD_ONLY();
  // The same constraint object is kept once; adding it again does nothing, not even a new layout.
  if (!constraint || std::ranges::find(constraints_, constraint) != constraints_.end()) return;
  constraints_.push_back(constraint);
  fitPinnedSubviews();
}

// Sets the frame of each child whose four edges are all tied to the same edges of this view.
// Example with bounds of 200 by 100 at origin zero and constants left 10, right -10, top 5, bottom
// -15: the edges are 10, 190, 5 and 85, so the child is 180 by 80. Its y is 5 in a flipped view
// and 100 - 5 - 80 = 15 otherwise.
void View::fitPinnedSubviews() {
  using A = LayoutAnchor::Attribute;
  const Rect own = bounds();
  for (const auto& child : std::vector(subviews_)) {
    // Edges as layout sees them: x from the left, y down from the top.
    std::optional<double> left, right, top, bottom;
    for (const auto& constraint : constraints_) {
      const auto& first = constraint->firstAnchor();
      const auto& second = constraint->secondAnchor();
      if (!first || !second) continue;
      // Leading and trailing are treated as left and right, so that a leading anchor also matches
      // a left one.
      const auto normal = [](A a) { return a == A::leading ? A::left : a == A::trailing ? A::right : a; };
      const A edge = normal(first->attribute());
      // Only like edges are paired here; a constraint from, say, a left edge to a right edge does
      // not pin the child.
      if (edge != normal(second->attribute())) continue;
      const auto firstItem = first->item(), secondItem = second->item();
      double offset;
      // The constant is the child's edge minus this view's edge when the child comes first. With
      // the roles swapped the same constant has the opposite sign.
      if (firstItem.get() == child.get() && secondItem.get() == this)
        offset = constraint->constant();
      else if (firstItem.get() == this && secondItem.get() == child.get())
        offset = -constraint->constant();
      else
        continue;
      // When several constraints name the same edge, the last one in the list decides.
      switch (edge) {
        case A::left: left = offset; break;
        case A::right: right = own.width() + offset; break;
        case A::top: top = offset; break;
        case A::bottom: bottom = own.height() + offset; break;
        default: break;
      }
    }
    // A child with fewer than four pinned edges keeps the frame that autoresizing or its owner
    // gave it.
    if (!left || !right || !top || !bottom) continue;
    const double width = std::max(0.0, *right - *left), height = std::max(0.0, *bottom - *top);
    // The edges were measured downwards from the top, so a view that is not flipped has to turn
    // them into a distance from its lower edge.
    const double y = isFlipped() ? own.minY() + *top : own.maxY() - *top - height;
    child->setFrame({own.minX() + *left, y, width, height});
  }
}

void View::addConstraints(const std::vector<objc::Ref<LayoutConstraint>>& constraints) {
  NS_MAIN_THREAD_ONLY();
  // Each addition lays out again, but a child moves only once its fourth edge is known.
  for (const auto& constraint : constraints) addConstraint(constraint);
}

void View::removeConstraints(const std::vector<objc::Ref<LayoutConstraint>>& constraints) {
  NS_MAIN_THREAD_ONLY();
  // A copy: the list given may be this view's own.
  const auto removed = constraints;
  for (const auto& constraint : removed) {
    // Constraints not held here are skipped without being deactivated. Those held are erased
    // first, so a nested call for the same constraint would find nothing left to do.
    if (std::erase(constraints_, constraint) == 0) continue;
    if (constraint->isActive()) constraint->setActive(false);
  }
}

void View::removeFromSuperview() {
  NS_MAIN_THREAD_ONLY();
  const auto parent = superview();
  if (!parent) return;
  if (const auto w = window()) {
    const auto responder = std::dynamic_pointer_cast<View>(w->firstResponder());
    // Keyboard focus is given up while the view is still in its window, whether this view or one
    // below it holds it. Otherwise the window would keep a responder that has left its tree.
    if (responder && responder->isDescendantOf(std::static_pointer_cast<View>(self()))) w->makeFirstResponder(nullptr);
  }
  // The parent's list may hold the last strong reference, so this one keeps the view alive through
  // the hooks below.
  const auto keep = std::static_pointer_cast<View>(self());
  std::erase(parent->subviews_, keep);
  // The parent link and the window are both cleared before viewDidMoveToSuperview, so that the
  // hook sees a fully detached view.
  superview_.reset();
  setWindow(nullptr);
  viewDidMoveToSuperview();
  parent->needsDisplay_ = true;
}

void View::sortSubviews(const SubviewComparison& compare) {
  NS_MAIN_THREAD_ONLY();
  // Insertion sort: stable, and bounded whatever the comparison answers.
  auto sorted = subviews_;
  // The sort works on a copy, so a comparison that reads the subviews sees the old order
  // throughout. Only a descending answer swaps, which leaves equal views in their order.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    for (std::size_t j = i; j > 0 && compare(sorted[j - 1], sorted[j]) == ComparisonResult::orderedDescending; --j)
      std::swap(sorted[j - 1], sorted[j]);
  subviews_ = std::move(sorted);
  needsDisplay_ = true;
}

void View::setSubviews(const std::vector<objc::Ref<View>>& views) {
  NS_MAIN_THREAD_ONLY();
  const auto old = subviews_;
  for (const auto& v : old)
    if (std::ranges::find(views, v) == views.end()) v->removeFromSuperview();
  // Each addSubview moves its view to the end, so the final order is that of the list given,
  // including for views that were here before. A view listed twice ends up at its last position.
  for (const auto& v : views) addSubview(v);
}

void View::setWindow(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  // Stops a move within one window from running the window hooks again, here and in the views
  // below.
  if (window_.lock() == window) return;
  viewWillMoveToWindow(window);
  window_ = window;
  // Children get the window before this view's own viewDidMoveToWindow, so that hook can count on
  // the whole subtree having it.
  for (const auto& child : subviews_) child->setWindow(window);
  viewDidMoveToWindow();
  updateTrackingAreas();
}

objc::Ref<Responder> View::nextResponder() const {
  NS_MAIN_THREAD_ONLY();
  if (auto explicitNext = Responder::nextResponder()) return explicitNext;
  // The content view hands on to its window, not to the frame view above it; so does the frame view.
  if (auto w = window(); w && (w->contentView().get() == this || w->frameView().get() == this)) return w;
  if (auto parent = superview()) return parent;
  return nullptr;
}

void View::addCursorRect(Rect rect, const objc::Ref<Cursor>& cursor) {
  NS_MAIN_THREAD_ONLY();
  // An empty rectangle or no cursor shows nothing, as on the platform.
  if (rect.isEmpty() || !cursor) return;
  cursorRects_.push_back({rect, cursor});
}

// The point is in the superview's coordinates, as the frame is. A hidden view, or a point outside
// the frame, rules out the whole subtree, even a child that extends beyond the frame.
objc::Ref<View> View::hitTest(Point point) {
  NS_MAIN_THREAD_ONLY();
  if (hidden_ || !frame_.contains(point)) return nullptr;
  const Point local = convertPointFromView(point, superview());
  // Goes backwards because later subviews are drawn over earlier ones, so the topmost hit wins.
  // The view itself answers only when no child does.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if (auto hit = (*it)->hitTest(local)) return hit;
  return std::static_pointer_cast<View>(self());
}

// Climbs from this view to the root, turning the point into each parent's coordinates in turn. A
// root without a superview counts as lying in an unflipped space.
Point View::toWindow(Point p) const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    const auto parent = v->superview();
    const bool parentFlipped = parent && parent->isFlipped();
    const double x = v->frame_.origin.x + (p.x - v->boundsOrigin_.x);
    // When view and parent run in opposite directions, y is measured back from the far edge of the
    // frame. Example: a flipped view at y 20 with height 100 and bounds origin zero maps its y of
    // 10 to 20 + 100 - 10 = 110.
    const double y = v->isFlipped() == parentFlipped ? v->frame_.origin.y + (p.y - v->boundsOrigin_.y)
                                                     : v->frame_.origin.y + v->frame_.size.height - (p.y - v->boundsOrigin_.y);
    p = {x, y};
  }
  return p;
}

// The exact inverse of toWindow. The steps have to be undone from the root downwards, while the
// links only lead up, so the chain is collected first and then walked in reverse.
Point View::fromWindow(Point p) const {
  std::vector<const View*> chain;
  for (const View* v = this; v; v = v->superview_.lock().get()) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const View* v = *it;
    const auto parent = v->superview();
    const bool parentFlipped = parent && parent->isFlipped();
    const double x = p.x - v->frame_.origin.x + v->boundsOrigin_.x;
    // Undoes the example in toWindow: 20 + 100 - 110 gives back 10. A change to either formula
    // needs the matching change in the other.
    const double y = v->isFlipped() == parentFlipped ? p.y - v->frame_.origin.y + v->boundsOrigin_.y
                                                     : v->frame_.origin.y + v->frame_.size.height - p.y + v->boundsOrigin_.y;
    p = {x, y};
  }
  return p;
}

Point View::convertPointToView(Point point, const objc::Ref<View>& view) const {
  NS_MAIN_THREAD_ONLY();
  // All conversions pass through window coordinates, so the two views need not be related; a null
  // view stands for the window itself.
  const Point inWindow = toWindow(point);
  return view ? view->fromWindow(inWindow) : inWindow;
}

Point View::convertPointFromView(Point point, const objc::Ref<View>& view) const {
  NS_MAIN_THREAD_ONLY();
  return fromWindow(view ? view->toWindow(point) : point);
}

Rect View::convertRectToView(Rect rect, const objc::Ref<View>& view) const {
  NS_MAIN_THREAD_ONLY();
  const Point a = convertPointToView(rect.origin, view);
  const Point b = convertPointToView({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, view);
  // Between views of opposite direction the corners swap places vertically. With the frame from
  // toWindow's example, y 10 and height 30 become corners at 110 and 80, a height of -30, which
  // standardizing turns into y 80 and height 30.
  return Rect{a.x, a.y, b.x - a.x, b.y - a.y}.standardized();
}

Rect View::convertRectFromView(Rect rect, const objc::Ref<View>& view) const {
  NS_MAIN_THREAD_ONLY();
  const Point a = convertPointFromView(rect.origin, view);
  const Point b = convertPointFromView({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, view);
  return Rect{a.x, a.y, b.x - a.x, b.y - a.y}.standardized();
}

Rect View::visibleRect() const {
  NS_MAIN_THREAD_ONLY();
  Rect visible = bounds();
  // Each ancestor clips what is left in its own coordinates, and the result comes back to this
  // view's coordinates before the next step. The climb ends early once nothing remains.
  for (auto ancestor = superview(); ancestor && !visible.isEmpty(); ancestor = ancestor->superview())
    visible = convertRectFromView(convertRectToView(visible, ancestor).intersection(ancestor->bounds()), ancestor);
  return visible.isEmpty() ? Rect{} : visible;
}

bool View::scrollRectToVisible(Rect rect) {
  NS_MAIN_THREAD_ONLY();
  if (rect.isEmpty()) return false;
  // Only the nearest enclosing clip view is scrolled; ones farther out are left alone. The result
  // tells whether its bounds actually moved.
  for (auto ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
    const auto clip = std::dynamic_pointer_cast<ClipView>(ancestor);
    if (!clip) continue;
    // In the document's coordinates, then the clip view's: a clip view is flipped as its document
    // is, so that last step is an offset.
    const auto document = clip->documentView();
    if (!document) return false;
    const Rect inDocument = document.get() == this ? rect.standardized() : convertRectToView(rect, document);
    const Rect target = inDocument.offsetBy(document->frame().origin.x, document->frame().origin.y);
    const Rect shown = clip->bounds();
    // Along each axis the least move that shows the rectangle, its start first when it is larger.
    const auto axis = [](double start, double end, double shownStart, double shownLength) {
      // With 0 to 100 shown, a target from 150 to 180 gives 180 - 100 = 80, and one from 20 to 40
      // leaves the start at 0. A target longer than the shown part takes the first branch and
      // aligns its start.
      if (start < shownStart || end - start > shownLength) return start;
      if (end > shownStart + shownLength) return end - shownLength;
      return shownStart;
    };
    const Point origin{axis(target.minX(), target.maxX(), shown.minX(), shown.width()),
                       axis(target.minY(), target.maxY(), shown.minY(), shown.height())};
    if (origin == shown.origin) return false;
    clip->scrollToPoint(origin);
    // The bounds are read again because what counts is where the clip view ended up, not the
    // origin it was asked for.
    return clip->bounds().origin != shown.origin;
  }
  return false;
}

void View::setHidden(bool hidden) {
  NS_MAIN_THREAD_ONLY();
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  if (hidden) {
    if (const auto w = window()) {
      const auto responder = std::dynamic_pointer_cast<View>(w->firstResponder());
      // A hidden view must not go on receiving keys, so focus is dropped if it lies in this view
      // or below it.
      if (responder && responder->isDescendantOf(std::static_pointer_cast<View>(self()))) w->makeFirstResponder(nullptr);
    }
  }
  // The parent is marked because it has to repaint the area that this view uncovers or covers.
  if (const auto parent = superview()) parent->needsDisplay_ = true;
}

bool View::isHiddenOrHasHiddenAncestor() const {
  NS_MAIN_THREAD_ONLY();
  for (const View* v = this; v; v = v->superview_.lock().get())
    if (v->hidden_) return true;
  return false;
}

objc::Ref<View> View::viewWithTag(std::int64_t tag) {
  NS_MAIN_THREAD_ONLY();
  // The search is depth first and starts with the view itself, so with duplicate tags an outer
  // view wins over those inside it.
  if (this->tag() == tag) return std::static_pointer_cast<View>(self());
  for (const auto& child : subviews_)
    if (auto found = child->viewWithTag(tag)) return found;
  return nullptr;
}

objc::Ref<View> View::viewWithIdentifier(const std::string& identifier) {
  NS_MAIN_THREAD_ONLY();
  if (identifier_ == identifier) return std::static_pointer_cast<View>(self());
  for (const auto& child : subviews_)
    if (auto found = child->viewWithIdentifier(identifier)) return found;
  return nullptr;
}

void View::setAppearance(const objc::Ref<Appearance>& appearance) {
  NS_MAIN_THREAD_ONLY();
  const auto before = effectiveAppearance();
  appearance_ = appearance;
  // Compares the effective values, not the stored ones: setting the very appearance that was
  // inherited stores it but announces nothing.
  if (effectiveAppearance() != before) effectiveAppearanceChanged();
}

// The nearest setting wins: the view's own, then that of its ancestors, then the window's, then
// the application's. The window is asked only at the top of the tree, since any view with a parent
// defers to it.
objc::Ref<Appearance> View::effectiveAppearance() const {
  NS_MAIN_THREAD_ONLY();
  if (appearance_) return appearance_;
  if (const auto parent = superview()) return parent->effectiveAppearance();
  if (const auto w = window()) return w->effectiveAppearance();
  return Application::shared()->effectiveAppearance();
}

void View::effectiveAppearanceChanged() {
  NS_MAIN_THREAD_ONLY();
  needsDisplay_ = true;
  viewDidChangeEffectiveAppearance();
  observers_.didChange(objc::Value(self()), "effectiveAppearance", {}, objc::Value(effectiveAppearance()));
  for (const auto& child : subviews_)
    if (!child->appearance_) child->effectiveAppearanceChanged();
}

void View::addTrackingArea(const objc::Ref<TrackingArea>& area) {
  NS_MAIN_THREAD_ONLY();
  if (area && std::ranges::find(trackingAreas_, area) == trackingAreas_.end()) trackingAreas_.push_back(area);
}

void View::removeTrackingArea(const objc::Ref<TrackingArea>& area) {
  NS_MAIN_THREAD_ONLY();
  std::erase(trackingAreas_, area);
}

void View::addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                       const objc::Value& context) {
  NS_MAIN_THREAD_ONLY();
  observers_.add(observer, keyPath, options, context);
}

void View::removeObserver(const objc::Value& observer, const std::string& keyPath) {
  NS_MAIN_THREAD_ONLY();
  observers_.remove(observer, keyPath);
}

std::int64_t View::addTrackingRect(Rect rect, const objc::Id& owner, const objc::Value& userData, bool assumeInside) {
  NS_MAIN_THREAD_ONLY();
  // One counter serves all views and is raised before use, so the first tag is 1 and zero is never
  // handed out. It has no lock and relies on the main thread.
  static std::int64_t lastTag = 0;
  // The options come to 0x81, or 0x181 when the mouse is assumed to be inside at the start.
  const std::uint64_t options = TrackingArea::mouseEnteredAndExited | TrackingArea::activeAlways |
                                (assumeInside ? std::uint64_t{TrackingArea::assumeInside} : 0);
  auto area = TrackingArea::make(rect, options, owner,
                                 userData.isNil() ? objc::Dictionary{} : objc::Dictionary{{"userData", userData}});
  // The area is kept twice: here to find it by tag, and in trackingAreas_ like any other area.
  // removeTrackingRect has to clear both, and ignores a tag it does not know.
  trackingRects_.emplace_back(++lastTag, area);
  addTrackingArea(area);
  return lastTag;
}

void View::removeTrackingRect(std::int64_t tag) {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find(trackingRects_, tag, &decltype(trackingRects_)::value_type::first);
  if (it == trackingRects_.end()) return;
  removeTrackingArea(it->second);
  trackingRects_.erase(it);
}

namespace {

// What a view's animator answers: the same setters, applied at once.
class ViewAnimator final : public objc::Object {
 public:
  // The view is held weakly, so a kept animator does not prolong its life, and calls made after
  // the view is gone do nothing.
  explicit ViewAnimator(objc::Weak<View> view) : view_(std::move(view)) {}
  OBJC_OBJECT
  void setAlphaValue(double alpha) const {
    if (const auto view = view_.lock()) view->setAlphaValue(alpha);
  }
  void setFrame(Rect frame) const {
    if (const auto view = view_.lock()) view->setFrame(frame);
  }
  void setFrameOrigin(Point origin) const {
    if (const auto view = view_.lock()) view->setFrameOrigin(origin);
  }
  void setHidden(bool hidden) const {
    if (const auto view = view_.lock()) view->setHidden(hidden);
  }

 private:
  objc::Weak<View> view_;
};

const objc::ClassRegistration viewAnimatorRegistration{{
    .name = "NSViewAnimator",
    .instanceMethods =
        {
            {"setAlphaValue:", &ViewAnimator::setAlphaValue},
            {"setFrame:", &ViewAnimator::setFrame},
            {"setFrameOrigin:", &ViewAnimator::setFrameOrigin},
            {"setHidden:", &ViewAnimator::setHidden},
        },
}};

}  // namespace

// Placed after the registration because it returns that object's class, while the registration
// itself needs the complete class for its method pointers.
const objc::Class& ViewAnimator::objcClass() const { return viewAnimatorRegistration.cls(); }

objc::Id View::animator() {
  NS_MAIN_THREAD_ONLY();
  return std::make_shared<ViewAnimator>(std::static_pointer_cast<View>(self()));
}

void View::draw(Rect) { NS_MAIN_THREAD_ONLY(); }

objc::Ref<GraphicsContext> View::display() {
  NS_MAIN_THREAD_ONLY();
  auto context = GraphicsContext::make();
  // The view is placed as a root, without regard to its superview, but its own alpha still
  // applies.
  displayIn(*context, GraphicsContext::Placement::root(bounds(), isFlipped(), alphaValue_));
  return context;
}

void View::displayIn(GraphicsContext& context, const GraphicsContext::Placement& placement) {
  NS_MAIN_THREAD_ONLY();
  // Returns before needsDisplay_ is cleared, so a hidden view keeps its pending redraw.
  if (hidden_) return;
  {
    const GraphicsContext::Scope scope(context, placement);
    // Background and content are drawn with the view's effective appearance as the current one, so
    // that colours which depend on it resolve to match.
    effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
      if (const auto background = layer_ ? layer_->backgroundColor() : nullptr;
          background && background->resolved()->alphaComponent() > 0)
        context.fillRounded(bounds(), background, layer_->cornerRadius());
      draw(bounds());
    });
  }
  needsDisplay_ = false;
  // The scope above has closed by now, and each child opens its own from a placement derived from
  // this one. List order is painting order, so later children cover earlier ones.
  for (const auto& child : subviews_)
    child->displayIn(context, placement.child(child->frame_, child->bounds(), child->isFlipped() != isFlipped(),
                                              child->alphaValue_));
  // A layer's border lies over its content and its sublayers.
  if (const auto border = layer_ ? layer_->borderColor() : nullptr;
      border && layer_->borderWidth() > 0 && border->resolved()->alphaComponent() > 0) {
    const GraphicsContext::Scope scope(context, placement);
    context.fillBorder(bounds(), border, layer_->borderWidth(), layer_->cornerRadius());
  }
}

objc::Ref<BitmapImageRep> View::bitmapImageRepForCachingDisplayInRect(Rect rect) const {
  NS_MAIN_THREAD_ONLY();
  // Sizes that are not finite are refused here, since they could not be turned into a pixel count.
  if (rect.isEmpty() || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height)) return nullptr;
  const Rect area = rect.standardized();
  objc::Ref<Screen> screen;
  if (const auto shownIn = window()) screen = shownIn->screen();
  if (!screen) screen = Screen::mainScreen();
  // Without a screen, or with a scale that is not positive, one point counts as one pixel.
  const double scale = screen && screen->backingScaleFactor() > 0 ? screen->backingScaleFactor() : 1;
  // Whole pixels that cover the rectangle at the scale.
  const auto pixels = [scale](double points) { return std::ceil(points * scale - 1e-9); };
  const double wide = pixels(area.width()), high = pixels(area.height());
  // Written as a negation so that a product that is not a number is refused as well. The check has
  // to precede the casts, which are undefined for values beyond the integer's range.
  if (!(wide * high <= double(BitmapImageRep::maximumPixels))) return nullptr;
  auto bitmap = BitmapImageRep::make(static_cast<std::int64_t>(wide), static_cast<std::int64_t>(high));
  // The size is in points, so a bitmap made at scale 2 still covers the same area as the
  // rectangle.
  if (bitmap) bitmap->setSize(area.size);
  return bitmap;
}

void View::cacheDisplayInRect(Rect rect, BitmapImageRep& bitmap) {
  NS_MAIN_THREAD_ONLY();
  if (rect.isEmpty()) return;
  const Rect area = rect.standardized();
  const auto canvas = CairoCanvas::make(bitmap.pixelsWide(), bitmap.pixelsHigh(), area.size);
  if (!canvas) return;
  const auto root = GraphicsContext::Placement::root(bounds(), isFlipped(), alphaValue_);
  // The record made by display is in the root placement's coordinates, so the rectangle has to be
  // mapped into them too. If it lands at 30, 40, the rendering is shifted by -30, -40 to start at
  // the canvas corner.
  const Rect shown = root.map(area);
  // The canvas starts out with the bitmap's present pixels, so the view is drawn over them and
  // they remain wherever it paints nothing.
  canvas->drawBitmap(bitmap, {0, 0, area.width(), area.height()}, CompositingOperation::copy, 1);
  // Calling display also clears needsDisplay_ on this view and on the subviews it draws.
  display()->render(*canvas, {-shown.minX(), -shown.minY()});
  canvas->storeInto(bitmap);
}

objc::Ref<MenuItem> View::enclosingMenuItem() const {
  NS_MAIN_THREAD_ONLY();
  // The nearest item up the tree wins. It is held weakly, so once it is gone the search simply
  // goes on with the superview.
  if (auto item = enclosingMenuItem_.lock()) return item;
  const auto parent = superview();
  return parent ? parent->enclosingMenuItem() : nullptr;
}

objc::Ref<ScrollView> View::enclosingScrollView() const {
  NS_MAIN_THREAD_ONLY();
  // Starts at the superview, so a scroll view asked for its enclosing one does not answer itself.
  for (auto view = superview(); view; view = view->superview())
    if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(view)) return scrollView;
  return nullptr;
}

void View::setWantsLayer(bool wants) {
  NS_MAIN_THREAD_ONLY();
  // Turning the layer off discards its background and border settings, while asking for one again
  // when it exists keeps them.
  if (!wants)
    layer_.reset();
  else if (!layer_)
    layer_ = Layer::make();
}

}  // namespace ns
