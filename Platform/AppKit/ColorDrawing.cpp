/*
 * Paints rectangles with a colour by passing it to the current graphics context. The context is
 * looked up on each call, and without one the painting functions do nothing.
 */
#include "Platform/AppKit/ColorDrawing.h"

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/ObjC/Registration.h"

namespace ns::ColorDrawing {
namespace {

// Gives the context a shared reference to the colour itself. The static cast is enough because the
// object is known to be the Color passed in.
objc::Ref<Color> shared(const Color& color) {
  return std::static_pointer_cast<Color>(std::const_pointer_cast<objc::Object>(color.self()));
}

const objc::CategoryRegistration colorDrawing{{
    .className = "NSColor",
    .instanceMethods = {{"drawSwatchInRect:", [](const Color& self, Rect rect) { drawSwatch(self, rect); }}},
}};

}  // namespace

void drawSwatch(const Color& color, Rect rect) {
  if (auto* context = GraphicsContext::current()) context->fill(rect, shared(color));
}

void fill(const Color& color, Rect rect, CompositingOperation operation) {
  if (auto* context = GraphicsContext::current()) context->fill(rect, shared(color), operation);
}

CompositingOperation currentCompositingOperation() {
  const auto* context = GraphicsContext::current();
  return context ? context->compositingOperation() : CompositingOperation::sourceOver;
}

}  // namespace ns::ColorDrawing
