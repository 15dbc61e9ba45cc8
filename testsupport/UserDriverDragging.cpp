// The driver's drops and clicks on disclosure triangles.

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

// A null view, a view without a window, a window off screen and a hidden ancestor all give false,
// so callers can pass null and may dereference the view and its window once this holds.
bool seen(const objc::Ref<ns::View>& view) {
  const auto window = view ? view->window() : nullptr;
  return window && window->isVisible() && !view->isHiddenOrHasHiddenAncestor();
}

// One shared type is enough, matched as an exact string; an empty list on either side gives false.
bool takesAType(const ns::View& view, const std::vector<std::string>& types) {
  const auto& registered = view.registeredDraggedTypes();
  return std::any_of(types.begin(), types.end(), [&](const std::string& type) {
    return std::find(registered.begin(), registered.end(), type) != registered.end();
  });
}

objc::Ref<ns::DraggingInfo> infoFor(const objc::Ref<ns::Pasteboard>& pasteboard, const objc::Id& source,
                                    const objc::Ref<ns::View>& view, ns::Point point, std::uint64_t mask) {
  // Static, so the count carries on from one driver to the next in the same process; incremented
  // before use, so the first drop carries 1.
  static std::int64_t sequence = 0;
  return ns::DraggingInfo::make({.pasteboard = pasteboard,
                                 .source = source,
                                 .sourceOperationMask = mask,
                                 .location = view->convertPointToView(point, nullptr),
                                 .window = view->window(),
                                 .sequenceNumber = ++sequence});
}

}  // namespace

std::uint64_t UserDriver::drop(const objc::Ref<ns::Pasteboard>& pasteboard, const objc::Id& source,
                               const objc::Ref<ns::View>& view, ns::Point point, std::uint64_t sourceOperationMask) {
  if (!pasteboard || !seen(view)) {
    ADD_FAILURE() << "The user cannot drop onto a view they cannot see, or drop no pasteboard";
    return ns::DragOperation::none;
  }
  const auto types = pasteboard->types();
  // The search starts at the view itself and stops at the first registered one. If that one
  // refuses, its ancestors are not asked.
  objc::Ref<ns::View> destination = view;
  while (destination && !takesAType(*destination, types)) destination = destination->superview();
  if (!destination) return ns::DragOperation::none;
  // Built from the view dropped on, not from the destination, because the point is in that view's
  // coordinates.
  const auto info = infoFor(pasteboard, source, view, point, sourceOperationMask);
  const objc::Value target(destination);
  if (!objc::respondsToSelector(target, "draggingEntered:")) return ns::DragOperation::none;
  // Only operations that both sides allow survive: an answer of 3 under a source mask of 1 leaves
  // 1, and an answer of 2 leaves 0, a refusal.
  const auto operation = objc::send<std::uint64_t>(target, "draggingEntered:", info) & sourceOperationMask;
  if (operation == ns::DragOperation::none) {
    if (objc::respondsToSelector(target, "draggingExited:")) objc::send(target, "draggingExited:", info);
    return ns::DragOperation::none;
  }
  // A destination without this method counts as willing; only an explicit false refuses.
  if (objc::respondsToSelector(target, "prepareForDragOperation:") &&
      !objc::send<bool>(target, "prepareForDragOperation:", info))
    return ns::DragOperation::none;
  // Here a missing method is a refusal, since nothing would take the data.
  if (!objc::respondsToSelector(target, "performDragOperation:") || !objc::send<bool>(target, "performDragOperation:", info))
    return ns::DragOperation::none;
  if (objc::respondsToSelector(target, "concludeDragOperation:")) objc::send(target, "concludeDragOperation:", info);
  return operation;
}

bool UserDriver::dropOnOutline(const objc::Ref<ns::Pasteboard>& pasteboard, const objc::Id& source,
                               const objc::Ref<ns::OutlineView>& outline, const objc::Value& item, std::int64_t childIndex,
                               std::uint64_t sourceOperationMask) {
  if (!pasteboard || !seen(outline)) {
    ADD_FAILURE() << "The user cannot drop onto an outline they cannot see, or drop no pasteboard";
    return false;
  }
  // Only the outline's own registration counts; unlike drop(), this does not climb to its
  // ancestors.
  if (!takesAType(*outline, pasteboard->types())) return false;
  // The root, or an item for which the outline gives a negative row, puts the pointer at the
  // outline's zero point; otherwise it is the origin of the item's row.
  const auto row = item.isNil() ? -1 : outline->rowForItem(item);
  const auto info = infoFor(pasteboard, source, outline, row < 0 ? ns::Point{} : outline->rectOfRow(row).origin,
                            sourceOperationMask);
  // The proposal must come first: it hands over the item and child index, while acceptProposedDrop
  // gets only the info.
  if (outline->proposeDrop(info, item, childIndex) == ns::DragOperation::none) {
    outline->draggingExited(info);
    return false;
  }
  return outline->acceptProposedDrop(info);
}

void UserDriver::clickDisclosureTriangle(const objc::Ref<ns::OutlineView>& outline, std::int64_t row) {
  // Read before the visibility check, hence its own null guard; a null outline gives an empty
  // rectangle and fails below.
  const auto rect = outline ? outline->frameOfOutlineCellAtRow(row) : ns::Rect{};
  if (!seen(outline) || rect.isEmpty()) {
    ADD_FAILURE() << "Row " << row << " has no disclosure triangle the user can see";
    return;
  }
  // The middle of the triangle: a frame from x 4 with width 12 is clicked at x 10.
  const ns::Point point{rect.midX(), rect.midY()};
  sendButtonEvent(outline, ns::Event::Type::leftMouseDown, "mouseDown:", point);
  sendButtonEvent(outline, ns::Event::Type::leftMouseUp, "mouseUp:", point);
}
