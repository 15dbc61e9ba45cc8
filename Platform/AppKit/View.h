#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/AppKit/Layer.h"
#include "Platform/AppKit/LayoutConstraint.h"
#include "Platform/AppKit/Responder.h"
#include "Platform/AppKit/Shadow.h"
#include "Platform/AppKit/TrackingArea.h"
#include "Platform/Foundation/ComparisonResult.h"

namespace ns {

class Cursor;
class DraggingItem;
class DraggingSession;
class Menu;
class MenuItem;
class ScrollView;
class Window;

// A rectangle of a window's content, in a tree. Frames are in the superview's coordinates, bounds
// in the view's own; both are unflipped unless isFlipped says otherwise.
class View : public Responder {
 public:
  enum AutoresizingMask : std::uint64_t {
    notSizable = 0,
    minXMargin = 1,
    widthSizable = 2,
    maxXMargin = 4,
    minYMargin = 8,
    heightSizable = 16,
    maxYMargin = 32,
  };
  enum class WindowOrdering : std::int64_t { below = -1, out = 0, above = 1 };

  static constexpr const char* frameDidChangeNotification = "NSViewFrameDidChangeNotification";

  View() = default;
  explicit View(Rect frame) : frame_(frame), boundsOrigin_{}, boundsSize_(frame.size) {}
  static objc::Ref<View> make(Rect frame = {}) { return std::make_shared<View>(frame); }
  OBJC_OBJECT

  // Geometry.
  Rect frame() const { NS_MAIN_THREAD_ONLY(); return frame_; }
  void setFrame(Rect frame);
  virtual void setFrameSize(Size size);
  virtual void setFrameOrigin(Point origin);
  Rect bounds() const { NS_MAIN_THREAD_ONLY(); return {boundsOrigin_, boundsSize_}; }
  void setBoundsOrigin(Point origin);
  // Until the frame's size changes again, which sets the bounds' size with it. The model scales
  // neither conversions nor drawing by the ratio of the two.
  void setBoundsSize(Size size);
  virtual bool isFlipped() const { NS_MAIN_THREAD_ONLY(); return false; }

  std::uint64_t autoresizingMask() const { NS_MAIN_THREAD_ONLY(); return autoresizingMask_; }
  void setAutoresizingMask(std::uint64_t mask) { NS_MAIN_THREAD_ONLY(); autoresizingMask_ = mask; }
  // Kept as data: the model makes no constraints of the mask.
  bool translatesAutoresizingMaskIntoConstraints() const { NS_MAIN_THREAD_ONLY(); return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { NS_MAIN_THREAD_ONLY(); translatesMask_ = translates; }
  bool autoresizesSubviews() const { NS_MAIN_THREAD_ONLY(); return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool resizes) { NS_MAIN_THREAD_ONLY(); autoresizesSubviews_ = resizes; }
  // The platform's springs and struts: along each axis the size change is shared among the
  // flexible parts (left margin, width, right margin) in proportion to their lengths, evenly when
  // those are all zero; with none flexible the frame is kept.
  virtual void resizeWithOldSuperviewSize(Size oldSize);
  virtual void resizeSubviewsWithOldSize(Size oldSize);

  bool postsFrameChangedNotifications() const { NS_MAIN_THREAD_ONLY(); return postsFrameChanged_; }
  void setPostsFrameChangedNotifications(bool posts) { NS_MAIN_THREAD_ONLY(); postsFrameChanged_ = posts; }

  // Hierarchy.
  objc::Ref<View> superview() const { NS_MAIN_THREAD_ONLY(); return superview_.lock(); }
  const std::vector<objc::Ref<View>>& subviews() const { NS_MAIN_THREAD_ONLY(); return subviews_; }
  void addSubview(const objc::Ref<View>& view);
  void addSubview(const objc::Ref<View>& view, WindowOrdering place, const objc::Ref<View>& relativeTo);
  void removeFromSuperview();
  void setSubviews(const std::vector<objc::Ref<View>>& views);
  bool isDescendantOf(const objc::Ref<View>& view) const;
  // Orders the subviews by the comparison. An inconsistent comparison gives some order of the same
  // views, never a crash.
  using SubviewComparison = std::function<ComparisonResult(const objc::Ref<View>&, const objc::Ref<View>&)>;
  void sortSubviews(const SubviewComparison& compare);
  // The nearest scroll view among the ancestors, or nothing.
  objc::Ref<ScrollView> enclosingScrollView() const;

  // Layout constraints, kept as data: the active ones this view holds, and its edges' anchors. A
  // subview whose four edges this view's constraints pin to its own (same edge, leading and left
  // alike) fills it, offset by the constants, whenever a pin is added or this view is resized.
  const std::vector<objc::Ref<LayoutConstraint>>& constraints() const { NS_MAIN_THREAD_ONLY(); return constraints_; }
  void addConstraint(const objc::Ref<LayoutConstraint>& constraint);
  void addConstraints(const std::vector<objc::Ref<LayoutConstraint>>& constraints);
  // Removes and deactivates those of the constraints this view holds.
  void removeConstraints(const std::vector<objc::Ref<LayoutConstraint>>& constraints);
  objc::Ref<LayoutAnchor> topAnchor() { return anchor(LayoutAnchor::Attribute::top); }
  objc::Ref<LayoutAnchor> bottomAnchor() { return anchor(LayoutAnchor::Attribute::bottom); }
  objc::Ref<LayoutAnchor> leftAnchor() { return anchor(LayoutAnchor::Attribute::left); }
  objc::Ref<LayoutAnchor> rightAnchor() { return anchor(LayoutAnchor::Attribute::right); }
  objc::Ref<LayoutAnchor> leadingAnchor() { return anchor(LayoutAnchor::Attribute::leading); }
  objc::Ref<LayoutAnchor> trailingAnchor() { return anchor(LayoutAnchor::Attribute::trailing); }
  objc::Ref<LayoutAnchor> centerXAnchor() { return anchor(LayoutAnchor::Attribute::centerX); }
  objc::Ref<LayoutAnchor> widthAnchor() { return anchor(LayoutAnchor::Attribute::width); }
  objc::Ref<LayoutAnchor> heightAnchor() { return anchor(LayoutAnchor::Attribute::height); }
  objc::Ref<Window> window() const { NS_MAIN_THREAD_ONLY(); return window_.lock(); }
  // The deepest visible view under a point given in the superview's coordinates.
  virtual objc::Ref<View> hitTest(Point point);
  objc::Ref<Responder> nextResponder() const override;

  // The menu item whose view is this view or one of its ancestors, or nothing.
  objc::Ref<MenuItem> enclosingMenuItem() const;
  // Called by the menu item that takes or gives up this view.
  void setEnclosingMenuItem(const objc::Ref<MenuItem>& item) { NS_MAIN_THREAD_ONLY(); enclosingMenuItem_ = item; }

  // Called before the view's context menu opens, for the view to change it; here it does nothing.
  virtual void willOpenMenu(const objc::Ref<Menu>&, const objc::Ref<Event>&) { NS_MAIN_THREAD_ONLY(); }
  // The context menu (ViewContextMenu.cpp), which menuForEvent: answers unless a subclass
  // decides otherwise; a right-button press pops that answer up, or goes along the chain without one.
  const objc::Ref<Menu>& menu() const { NS_MAIN_THREAD_ONLY(); return menu_; }
  void setMenu(const objc::Ref<Menu>& menu) { NS_MAIN_THREAD_ONLY(); menu_ = menu; }
  virtual objc::Ref<Menu> menuForEvent(const objc::Ref<Event>& event);
  void rightMouseDown(const objc::Ref<Event>& event) override;

  // Coordinates: a nil view means the window's coordinates.
  Point convertPointToView(Point point, const objc::Ref<View>& view) const;
  Point convertPointFromView(Point point, const objc::Ref<View>& view) const;
  Rect convertRectToView(Rect rect, const objc::Ref<View>& view) const;
  Rect convertRectFromView(Rect rect, const objc::Ref<View>& view) const;
  // The platform's focus-ring types: default 0, none 1, exterior 2.
  std::uint64_t focusRingType() const { NS_MAIN_THREAD_ONLY(); return focusRingType_; }
  void setFocusRingType(std::uint64_t type) { NS_MAIN_THREAD_ONLY(); focusRingType_ = type; }
  // Whether a mouse location lies in the rectangle as the platform counts it (ViewInput.cpp): the
  // left edge in and the right out; unflipped the bottom edge out and the top in, flipped the reverse.
  bool mouseInRect(Point point, Rect rect) const;
  // The part of the bounds that no ancestor clips away; empty outside a window.
  Rect visibleRect() const;
  // Scrolls the nearest enclosing clip view the least so that the rectangle, in this view's own
  // coordinates, comes into view; whether anything moved.
  bool scrollRectToVisible(Rect rect);

  // State shown to the user.
  bool isHidden() const { NS_MAIN_THREAD_ONLY(); return hidden_; }
  virtual void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  double alphaValue() const { NS_MAIN_THREAD_ONLY(); return alphaValue_; }
  void setAlphaValue(double alpha) { NS_MAIN_THREAD_ONLY(); alphaValue_ = alpha; }
  // A proxy answering the same setters, applied at once: the model animates nothing.
  virtual objc::Id animator();
  const std::optional<std::string>& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  void setIdentifier(std::optional<std::string> identifier) {
    NS_MAIN_THREAD_ONLY();
    identifier_ = std::move(identifier);
  }
  const std::optional<std::string>& toolTip() const { NS_MAIN_THREAD_ONLY(); return toolTip_; }
  void setToolTip(std::optional<std::string> toolTip) { NS_MAIN_THREAD_ONLY(); toolTip_ = std::move(toolTip); }
  virtual std::int64_t tag() const { NS_MAIN_THREAD_ONLY(); return -1; }
  // Whether a click that activates the window also reaches this view.
  virtual bool acceptsFirstMouse(const objc::Ref<Event>&) const { NS_MAIN_THREAD_ONLY(); return false; }
  // A layer-backed view has a layer from the moment it wants one; its background is drawn under
  // the view's own drawing.
  bool wantsLayer() const { NS_MAIN_THREAD_ONLY(); return layer_ != nullptr; }
  void setWantsLayer(bool wants);
  const objc::Ref<Layer>& layer() const { NS_MAIN_THREAD_ONLY(); return layer_; }
  const objc::Ref<Shadow>& shadow() const { NS_MAIN_THREAD_ONLY(); return shadow_; }
  void setShadow(const objc::Ref<Shadow>& shadow) { NS_MAIN_THREAD_ONLY(); shadow_ = shadow; }
  objc::Ref<View> viewWithTag(std::int64_t tag);
  objc::Ref<View> viewWithIdentifier(const std::string& identifier);

  // Appearance: the view's own, else its superview's, window's or the application's.
  const objc::Ref<Appearance>& appearance() const { NS_MAIN_THREAD_ONLY(); return appearance_; }
  void setAppearance(const objc::Ref<Appearance>& appearance);
  objc::Ref<Appearance> effectiveAppearance() const;
  virtual void viewDidChangeEffectiveAppearance() {}
  // Key-value observation of "effectiveAppearance", the one key path a view reports.
  void addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                   const objc::Value& context);
  void removeObserver(const objc::Value& observer, const std::string& keyPath);

  // Tracking areas.
  const std::vector<objc::Ref<TrackingArea>>& trackingAreas() const { NS_MAIN_THREAD_ONLY(); return trackingAreas_; }
  void addTrackingArea(const objc::Ref<TrackingArea>& area);
  void removeTrackingArea(const objc::Ref<TrackingArea>& area);
  // Sent when the frame or the window changes.
  virtual void updateTrackingAreas() {}
  // The older form: a rectangle whose owner hears the mouse enter and leave; the tag removes it.
  std::int64_t addTrackingRect(Rect rect, const objc::Id& owner, const objc::Value& userData, bool assumeInside);
  void removeTrackingRect(std::int64_t tag);

  // Cursor rectangles, as data; the window tells which cursor shows where (cursorAt). Resetting
  // discards the view's rectangles, as the window does before it asks a view for them again;
  // subclasses add theirs after the superclass's reset.
  struct CursorRect {
    Rect rect;
    objc::Ref<Cursor> cursor;
  };
  virtual void resetCursorRects() { NS_MAIN_THREAD_ONLY(); cursorRects_.clear(); }
  void addCursorRect(Rect rect, const objc::Ref<Cursor>& cursor);
  void discardCursorRects() { NS_MAIN_THREAD_ONLY(); cursorRects_.clear(); }
  const std::vector<CursorRect>& cursorRects() const { NS_MAIN_THREAD_ONLY(); return cursorRects_; }

  // Drag and drop (ViewDragging.cpp): the pasteboard types a drop on this view may bring, and a
  // drag begun from it.
  const std::vector<std::string>& registeredDraggedTypes() const { NS_MAIN_THREAD_ONLY(); return draggedTypes_; }
  void registerForDraggedTypes(const std::vector<std::string>& types);
  void unregisterDraggedTypes() { NS_MAIN_THREAD_ONLY(); draggedTypes_.clear(); }
  objc::Ref<DraggingSession> beginDraggingSession(const std::vector<objc::Ref<DraggingItem>>& items,
                                                  const objc::Ref<Event>& event, const objc::Id& source);

  // Drawing.
  bool needsDisplay() const { NS_MAIN_THREAD_ONLY(); return needsDisplay_; }
  void setNeedsDisplay(bool needs) { NS_MAIN_THREAD_ONLY(); needsDisplay_ = needs; }
  bool needsLayout() const { NS_MAIN_THREAD_ONLY(); return needsLayout_; }
  void setNeedsLayout(bool needs) { NS_MAIN_THREAD_ONLY(); needsLayout_ = needs; }
  // Draws into GraphicsContext::current(), in the view's own coordinates.
  virtual void draw(Rect dirtyRect);
  // Draws this view and its visible subviews into a new recording context.
  objc::Ref<GraphicsContext> display();
  void displayIn(GraphicsContext& context, const GraphicsContext::Placement& placement);
  // A transparent bitmap for the rectangle (in the bounds' coordinates) at the scale of the
  // window's screen, else the main screen's; its size is the rectangle's. Nothing for an empty one.
  objc::Ref<BitmapImageRep> bitmapImageRepForCachingDisplayInRect(Rect rect) const;
  // Paints the rectangle of this view and its visible subviews, as display draws them, over the
  // bitmap's pixels, stretched to them.
  void cacheDisplayInRect(Rect rect, BitmapImageRep& bitmap);

  // Notifications of the hierarchy, as the platform sends them.
  virtual void viewWillMoveToWindow(const objc::Ref<Window>&) {}
  virtual void viewDidMoveToWindow() {}
  virtual void viewDidMoveToSuperview() {}

  // Called by the window when this view becomes or stops being its content view.
  void setWindow(const objc::Ref<Window>& window);
  // Sent down the tree when an ancestor's, the window's or the application's appearance changed.
  void effectiveAppearanceChanged();


 protected:
  // After the frame's size changed (and the subviews were resized).
  virtual void didChangeFrameSize(Size) {}

 private:
  void frameChanged();
  void fitPinnedSubviews();
  void insertSubview(const objc::Ref<View>& view, std::size_t index);
  Point toWindow(Point p) const;
  Point fromWindow(Point p) const;

  Rect frame_;
  Point boundsOrigin_;
  Size boundsSize_;
  std::uint64_t autoresizingMask_ = notSizable;
  bool autoresizesSubviews_ = true;
  bool translatesMask_ = true;
  bool postsFrameChanged_ = false;
  objc::Ref<LayoutAnchor> anchor(LayoutAnchor::Attribute attribute) {
    return std::make_shared<LayoutAnchor>(self(), attribute);
  }

  objc::Weak<View> superview_;
  std::vector<objc::Ref<LayoutConstraint>> constraints_;
  std::vector<objc::Ref<View>> subviews_;
  objc::Weak<Window> window_;
  objc::Weak<MenuItem> enclosingMenuItem_;
  objc::Ref<Menu> menu_;
  bool hidden_ = false;
  double alphaValue_ = 1.0;
  std::optional<std::string> identifier_;
  std::optional<std::string> toolTip_;
  objc::Ref<Appearance> appearance_;
  objc::Ref<Layer> layer_;
  objc::Ref<Shadow> shadow_;
  std::vector<objc::Ref<TrackingArea>> trackingAreas_;
  std::vector<std::pair<std::int64_t, objc::Ref<TrackingArea>>> trackingRects_;
  std::vector<CursorRect> cursorRects_;
  std::vector<std::string> draggedTypes_;
  KeyValueObservers observers_;
  bool needsDisplay_ = true;
  bool needsLayout_ = false;
  std::uint64_t focusRingType_ = 0;
};

}  // namespace ns
