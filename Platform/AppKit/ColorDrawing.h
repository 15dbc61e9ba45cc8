#pragma once

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/Geometry.h"

namespace ns {

// Painting with a colour into the current graphics context (nothing outside a display pass). The
// recording keeps the colour as resolved for the drawing appearance.
namespace ColorDrawing {

// The colour's swatch over the rectangle (drawSwatchInRect:): a fill, source-over.
void drawSwatch(const Color& color, Rect rect);
// The rectangle filled with the colour, combined by the operation.
void fill(const Color& color, Rect rect, CompositingOperation operation);
// The operation of the current context, source-over without one.
CompositingOperation currentCompositingOperation();

}  // namespace ColorDrawing
}  // namespace ns
