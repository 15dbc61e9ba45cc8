/*
 * Finds the cursor for a point in a window by walking the view tree from front to back, and
 * supplies the shared cursor shapes. The first view with a matching rectangle wins; with no match,
 * or no content view, the arrow is returned.
 */
#include "Platform/AppKit/Cursor.h"

#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Cursor, "NSCursor",
           .classMethods = {
               {"arrowCursor", &Cursor::arrowCursor},
               {"pointingHandCursor", &Cursor::pointingHandCursor},
           });

// Created once and kept for the life of the process, so repeated calls return the same object.
const objc::Ref<Cursor>& Cursor::arrowCursor() {
  static const auto cursor = std::make_shared<Cursor>("arrow");
  return cursor;
}

const objc::Ref<Cursor>& Cursor::pointingHandCursor() {
  static const auto cursor = std::make_shared<Cursor>("pointingHand");
  return cursor;
}

namespace {

// Front to back: later subviews lie above earlier ones, and a view above its superview.
objc::Ref<Cursor> cursorIn(const View& view, Point windowPoint) {
  // Returning before the subviews are visited hides the whole subtree, even subviews not hidden
  // themselves.
  if (view.isHidden()) return nullptr;
  const auto& children = view.subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto cursor = cursorIn(**it, windowPoint)) return cursor;
  // A null source view means window coordinates; the rectangles are in the view's own.
  const Point local = view.convertPointFromView(windowPoint, nullptr);
  const auto& rects = view.cursorRects();
  // Of overlapping rectangles in one view, the one added last wins.
  for (auto it = rects.rbegin(); it != rects.rend(); ++it)
    if (it->rect.contains(local)) return it->cursor;
  return nullptr;
}

}  // namespace

objc::Ref<Cursor> cursorAt(const Window& window, Point windowPoint) {
  NS_MAIN_THREAD_ONLY();
  const auto& content = window.contentView();
  auto cursor = content ? cursorIn(*content, windowPoint) : nullptr;
  return cursor ? cursor : Cursor::arrowCursor();
}

}  // namespace ns
