#pragma once

#include <cstdint>

#include "Platform/AppKit/TableView.h"

// The row's rectangle grown by as many rows above and below (up to the buffer count each) as fit
// into the visible height of the enclosing scroll view; the first and last rows reach the table's
// edges. The row's own rectangle when nothing fits, the buffer is not positive or the row is
// outside the table.
ns::Rect vx_rectForRow(const ns::TableView& table, std::int64_t row, std::int64_t bufferRowCount);
// Scrolls so that the row and its fitting buffer rows are in sight; as scrollRowToVisible: when
// the buffer is not positive or no rectangle comes of it.
void vx_scrollRowToVisible(ns::TableView& table, std::int64_t row, std::int64_t bufferRowCount);
