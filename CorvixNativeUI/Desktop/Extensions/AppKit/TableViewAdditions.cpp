/*
 * Grows a row's rectangle by its neighbours and scrolls a table so that the row is seen with some
 * context. Scrolling asks the table for the rectangle by message, checks the answer, and hands it
 * to the table's own scrolling methods. Both functions are also registered as NSTableView
 * selectors.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/TableViewAdditions.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/ScrollView.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSTableView",
    .instanceMethods =
        {
            {"vx_rectForRow:fittingBufferRowCount:",
             [](const ns::TableView& self, std::int64_t row, std::int64_t buffer) { return vx_rectForRow(self, row, buffer); }},
            {"vx_scrollRowToVisible:bufferRowCount:",
             [](ns::TableView& self, std::int64_t row, std::int64_t buffer) { vx_scrollRowToVisible(self, row, buffer); }},
        },
}};

// The rectangle may come from a subclass, so infinite or NaN values are turned away along with the
// empty one.
bool isUsable(const ns::Rect& rect) {
  return !rect.isEmpty() && std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
         std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

}  // namespace

// Tries the largest buffer first and shrinks it evenly on both sides. With rows of 20 points and
// 110 visible, a buffer of 3 needs 140 and fails, 2 needs 100 and is taken.
ns::Rect vx_rectForRow(const ns::TableView& table, std::int64_t row, std::int64_t bufferRowCount) {
  const ns::Rect fallback = table.rectOfRow(row);
  const auto scrollView = table.enclosingScrollView();
  // Without a scroll view the height is 0, so no candidate of positive height fits and the
  // fallback is returned.
  const double visibleHeight = scrollView ? scrollView->contentView()->bounds().height() : 0;
  const std::int64_t rows = table.numberOfRows();
  if (bufferRowCount <= 0 || row < 0 || row >= rows) return fallback;
  const ns::Rect bounds = table.bounds();
  const bool flipped = table.isFlipped();
  // Strips one point high along the top and the bottom edge.
  const ns::Rect top{bounds.minX(), flipped ? bounds.minY() : bounds.maxY() - 1, bounds.width(), 1};
  const ns::Rect bottom{bounds.minX(), flipped ? bounds.maxY() - 1 : bounds.minY(), bounds.width(), 1};
  for (std::int64_t b = bufferRowCount; b >= 1; --b) {
    // The first and last rows have no neighbour on one side, so the edge strip stands in for it.
    // Elsewhere the index is clamped: row 1 with b = 3 reaches up to row 0.
    const ns::Rect above = row == 0 ? top : table.rectOfRow(std::max<std::int64_t>(row - b, 0));
    const ns::Rect below = row == rows - 1 ? bottom : table.rectOfRow(std::min(row + b, rows - 1));
    const ns::Rect all = table.rectOfRow(row).unionWith(above).unionWith(below);
    if (visibleHeight >= all.height()) return all;
  }
  return fallback;
}

void vx_scrollRowToVisible(ns::TableView& table, std::int64_t row, std::int64_t bufferRowCount) {
  const objc::Value self(table.self());
  if (bufferRowCount <= 0) {
    objc::send<void>(self, "scrollRowToVisible:", row);
    return;
  }
  // Sent, so that a subclass may answer a rectangle of its own.
  const auto rect = objc::send<ns::Rect>(self, "vx_rectForRow:fittingBufferRowCount:", row, bufferRowCount);
  if (isUsable(rect))
    objc::send<void>(self, "scrollRectToVisible:", rect);
  else
    objc::send<void>(self, "scrollRowToVisible:", row);
}
