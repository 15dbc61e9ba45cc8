#include "Platform/AppKit/ColorDrawing.h"

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/ObjC/Registration.h"

namespace ns::ColorDrawing {
namespace {

void record(const char* kind, const Color& color, Rect rect, CompositingOperation operation) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  const auto resolved = color.resolved();
  context->record({.kind = kind, .rect = rect, .detail = resolved->description(), .color = resolved,
                   .compositing = operation});
}

const objc::CategoryRegistration colorDrawing{{
    .className = "NSColor",
    .instanceMethods = {{"drawSwatchInRect:", [](const Color& self, Rect rect) { drawSwatch(self, rect); }}},
}};

}  // namespace

void drawSwatch(const Color& color, Rect rect) { record("swatch", color, rect, CompositingOperation::sourceOver); }

void fill(const Color& color, Rect rect, CompositingOperation operation) { record("fill", color, rect, operation); }

CompositingOperation currentCompositingOperation() {
  const auto* context = GraphicsContext::current();
  return context ? context->compositingOperation() : CompositingOperation::sourceOver;
}

}  // namespace ns::ColorDrawing
