/*
 * Records drawing calls as operations and replays them later on a Cairo canvas. A Placement maps a
 * view's coordinates to the unflipped coordinates of the whole drawing and carries the clip and
 * alpha in force; root() starts the nesting and child() derives the placement of a nested frame. A
 * Scope installs a placement and makes its context current for as long as it lives, and drawing
 * belongs inside one. Since rectangles are mapped and colours resolved while recording, render()
 * depends on neither the placement nor the appearance of the moment.
 */
#include "Platform/AppKit/GraphicsContext.h"

#include "Platform/AppKit/CairoCanvas.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Each thread has its own current context. The pointer is borrowed, set by a Scope and null
// outside of one.
thread_local GraphicsContext* currentContext = nullptr;

}  // namespace

OBJC_CLASS(GraphicsContext, "NSGraphicsContext",
         .alloc = objc::allocate<GraphicsContext>,
         .instanceMethods = {{"compositingOperation",
                              [](const GraphicsContext& c) { return static_cast<std::uint64_t>(c.compositingOperation()); }},
                             {"setCompositingOperation:",
                              [](GraphicsContext& c, std::uint64_t raw) {
                                // A raw value that names no operation leaves the current one
                                // unchanged.
                                if (const auto operation = compositingOperationFromRawValue(raw))
                                  c.setCompositingOperation(*operation);
                              }}},
         .classMethods = {{"currentContext",
                        []() -> objc::Id { return GraphicsContext::current() ? GraphicsContext::current()->self() : nullptr; }}});

GraphicsContext::Placement GraphicsContext::Placement::root(Rect bounds, bool flipped, double alpha) {
  const Rect b = bounds.standardized();
  // Moves the corner of the bounds to the origin. When flipped, dy is the far y edge, because
  // map() subtracts from it: with bounds 100 by 50, a 10 high rectangle at y = 0 lands at 50 - 10
  // = 40, the top.
  Placement placement{-b.minX(), flipped ? b.height() + b.minY() : -b.minY(), flipped, {}, alpha};
  placement.clip = placement.map(b);
  return placement;
}

// The frame is in this placement's coordinates and the bounds in the child's own. Alphas multiply
// down the nesting, so 0.5 inside 0.5 paints at 0.25.
GraphicsContext::Placement GraphicsContext::Placement::child(Rect frame, Rect bounds, bool flippedAgainstParent,
                                                             double childAlpha) const {
  Placement placement{dx + frame.origin.x - bounds.origin.x, 0, flips, {}, alpha * childAlpha};
  // If the directions differ, the child's y starts at the frame's far edge. In an unflipped parent
  // with dy 0, a flipped child with a frame at y = 20 and height 40 gets dy 60, so its rectangle
  // at y = 0 with height 5 lands at 55, just under the frame's top.
  const double offset = flippedAgainstParent ? frame.origin.y + frame.size.height + bounds.origin.y
                                             : frame.origin.y - bounds.origin.y;
  // The offset is measured along the parent's axis, so the parent's direction decides the sign,
  // not the child's.
  placement.dy = flips ? dy - offset : dy + offset;
  if (flippedAgainstParent) placement.flips = !flips;
  // Mapping needs the final dy and direction, so this comes last. Intersecting with the parent's
  // clip keeps a child from painting outside any of its ancestors.
  placement.clip = placement.map(bounds).intersection(clip);
  return placement;
}

Rect GraphicsContext::Placement::map(Rect rect) const {
  const Rect r = rect.standardized();
  // Flipping turns the rectangle's largest y into its lowest edge, so the far edge is what gets
  // subtracted.
  const double y = flips ? dy - r.maxY() : dy + r.minY();
  return {dx + r.minX(), y, r.width(), r.height()};
}

GraphicsContext* GraphicsContext::current() { return currentContext; }

// Copies the clip, alpha and compositing operation of this moment, so later changes to the context
// do not reach what is already recorded. Callers fill in the fields their kind needs through the
// returned reference.
GraphicsContext::Operation& GraphicsContext::record(std::string kind, Rect rect, std::string detail) {
  auto& operation = operations_.emplace_back();
  operation.kind = std::move(kind);
  operation.rect = placement_.map(rect);
  operation.detail = std::move(detail);
  operation.clip = placement_.clip;
  operation.alpha = placement_.alpha;
  operation.compositing = compositing_;
  return operation;
}

void GraphicsContext::fill(Rect rect, const objc::Ref<Color>& colour) {
  // A missing colour still records a fill, a fully transparent one. The colour is resolved at
  // once, as the appearance may differ by the time it is rendered.
  const auto resolved = colour ? colour->resolved() : Color::clear();
  record("fill", rect, resolved->description()).color = resolved;
}

void GraphicsContext::fill(Rect rect, const objc::Ref<Color>& colour, CompositingOperation operation) {
  const auto resolved = colour ? colour->resolved() : Color::clear();
  auto& recorded = record("fill", rect, resolved->description());
  recorded.color = resolved;
  // Replaces the context's operation, which record() has just stored, for this fill alone.
  recorded.compositing = operation;
}

void GraphicsContext::fillRounded(Rect rect, const objc::Ref<Color>& colour, double cornerRadius) {
  const auto resolved = colour ? colour->resolved() : Color::clear();
  auto& operation = record("roundedFill", rect, resolved->description());
  operation.color = resolved;
  operation.cornerRadius = cornerRadius;
}

void GraphicsContext::fillBorder(Rect rect, const objc::Ref<Color>& colour, double width, double cornerRadius) {
  const auto resolved = colour ? colour->resolved() : Color::clear();
  auto& operation = record("border", rect, resolved->description());
  operation.color = resolved;
  operation.lineWidth = width;
  operation.cornerRadius = cornerRadius;
}

void GraphicsContext::stroke(Rect rect, const objc::Ref<Color>& colour) {
  const auto resolved = colour ? colour->resolved() : Color::clear();
  record("stroke", rect, resolved->description()).color = resolved;
}

void GraphicsContext::drawText(std::string text, Rect rect, const objc::Ref<Font>& font,
                               const objc::Ref<Color>& colour, std::optional<double> wrapWidth) {
  // Text without a colour falls back to black, unlike the shapes, which fall back to clear.
  const auto resolved = colour ? colour->resolved() : Color::black();
  auto& operation = record("text", rect, std::move(text));
  operation.color = resolved;
  operation.font = font;
  operation.wrapWidth = wrapWidth;
}

void GraphicsContext::drawText(std::string text, Rect rect, const objc::Ref<Font>& font, const objc::Ref<Color>& colour,
                               const objc::Ref<ParagraphStyle>& style) {
  drawText(std::move(text), rect, font, colour, std::nullopt);
  // The call above has just appended the operation, so the last one is the one to complete.
  operations_.back().paragraphStyle = style;
}

void GraphicsContext::drawImage(const objc::Ref<Image>& image, Rect rect) {
  if (!image) return;
  record("image", rect, image->name().value_or("")).image = image;
}

void GraphicsContext::drawImage(const objc::Ref<Image>& image, Rect rect, std::string detail) {
  if (!image) return;
  record("image", rect, std::move(detail)).image = image;
}

const objc::Ref<Color>& GraphicsContext::fillColor() const { return fillColor_ ? fillColor_ : Color::black(); }

const objc::Ref<Color>& GraphicsContext::strokeColor() const { return strokeColor_ ? strokeColor_ : Color::black(); }

GraphicsContext::Operation& GraphicsContext::recordPath(std::string kind, std::vector<PathPart> parts,
                                                        const objc::Ref<Color>& color) {
  Rect bounds;
  // Bounds that are still empty take over the next part's rectangle; once they have area, an empty
  // part such as a flat line no longer changes them.
  for (const auto& part : parts) bounds = bounds.isEmpty() ? part.rect : bounds.unionWith(part.rect);
  // Resolved now: a dynamic colour shows the variant of the appearance it is drawn in.
  const auto resolved = color->resolved();
  auto& operation = record(std::move(kind), bounds, resolved->description());
  // The parts are mapped only after the bounds were taken from them, because record() maps the
  // bounds itself and would otherwise map them twice.
  for (auto& part : parts) part.rect = placement_.map(part.rect);
  operation.path = std::move(parts);
  operation.color = resolved;
  return operation;
}

void GraphicsContext::fillPath(std::vector<PathPart> parts, bool evenOdd) {
  recordPath("fillPath", std::move(parts), fillColor()).evenOdd = evenOdd;
}

void GraphicsContext::strokePath(std::vector<PathPart> parts, double lineWidth) {
  recordPath("strokePath", std::move(parts), strokeColor()).lineWidth = lineWidth;
}

// Paints in recording order, so later operations cover earlier ones. The offset shifts rectangles,
// path parts and clips alike, and the recording stays untouched, so it can be rendered again
// elsewhere.
void GraphicsContext::render(CairoCanvas& canvas, Point offset) const {
  for (const auto& operation : operations_) {
    const Rect rect = operation.rect.offsetBy(offset.x, offset.y);
    // Nothing could show through an empty clip or at zero alpha, so the canvas is left alone.
    if (operation.clip.isEmpty() || !(operation.alpha > 0)) continue;
    const auto paint = [&] {
      if (operation.kind == "fill") {
        canvas.fill(rect, *operation.color, operation.compositing);
      } else if (operation.kind == "roundedFill") {
        // This clip relies on the saved state around the painting to be dropped again afterwards.
        canvas.clipToRoundedRect(rect, operation.cornerRadius);
        canvas.fill(rect, *operation.color, operation.compositing);
      } else if (operation.kind == "border") {
        canvas.fillBorder(rect, operation.cornerRadius, operation.lineWidth, *operation.color);
      } else if (operation.kind == "stroke") {
        canvas.stroke(rect, *operation.color);
      } else if (operation.kind == "text") {
        canvas.drawText(operation.detail, operation.font, *operation.color, rect, operation.wrapWidth);
      } else if (operation.kind == "image") {
        operation.image->draw(canvas, rect, CompositingOperation::sourceOver, 1);
      } else if (operation.kind == "fillPath" || operation.kind == "strokePath") {
        // A copy takes the offset, since shifting the recorded parts would add up over repeated
        // renders.
        auto parts = operation.path;
        for (auto& part : parts) part.rect = part.rect.offsetBy(offset.x, offset.y);
        if (operation.kind == "fillPath")
          canvas.fillPath(parts, operation.evenOdd, *operation.color);
        else
          canvas.strokePath(parts, operation.lineWidth, *operation.color);
      }
    };
    // Clips in Cairo can only shrink, so without restoring the state each operation would also be
    // cut by the clips of those before it.
    canvas.withSavedState([&] {
      canvas.clipToRect(operation.clip.offsetBy(offset.x, offset.y));
      // Painting into a group first applies the alpha once to the finished result, so overlapping
      // parts of one operation do not show through each other.
      if (operation.alpha < 1)
        canvas.drawGroup(CompositingOperation::sourceOver, operation.alpha, paint);
      else
        paint();
    });
  }
}

// Keeps both the previous context and this context's previous placement, so scopes can nest on one
// context or across several.
GraphicsContext::Scope::Scope(GraphicsContext& context, const Placement& placement)
    : previous_(currentContext), previousPlacement_(context.placement_) {
  context.placement_ = placement;
  currentContext = &context;
}

GraphicsContext::Scope::~Scope() {
  // Goes through the current context, so scopes must end in reverse order and on the thread that
  // made them. The placement is put back first, while that pointer still names this scope's
  // context.
  currentContext->placement_ = previousPlacement_;
  currentContext = previous_;
}

}  // namespace ns
