#include "Platform/AppKit/GraphicsContext.h"

#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

thread_local GraphicsContext* currentContext = nullptr;

}  // namespace

OBJC_CLASS(GraphicsContext, "NSGraphicsContext",
         .alloc = objc::allocate<GraphicsContext>,
         .classMethods = {{"currentContext",
                        []() -> objc::Id { return GraphicsContext::current() ? GraphicsContext::current()->self() : nullptr; }}});

GraphicsContext* GraphicsContext::current() { return currentContext; }

void GraphicsContext::record(std::string kind, Rect rect, std::string detail) {
  operations_.push_back({std::move(kind), rect.offsetBy(origin_.x, origin_.y), std::move(detail)});
}

void GraphicsContext::fillRounded(Rect rect, std::string colour, double cornerRadius) {
  operations_.push_back({"roundedFill", rect.offsetBy(origin_.x, origin_.y), std::move(colour), cornerRadius});
}

const objc::Ref<Color>& GraphicsContext::fillColor() const { return fillColor_ ? fillColor_ : Color::black(); }

const objc::Ref<Color>& GraphicsContext::strokeColor() const { return strokeColor_ ? strokeColor_ : Color::black(); }

GraphicsContext::Operation GraphicsContext::pathOperation(std::string kind, std::vector<PathPart> parts,
                                                          const objc::Ref<Color>& color) const {
  Rect bounds;
  for (auto& part : parts) {
    part.rect = part.rect.offsetBy(origin_.x, origin_.y);
    bounds = bounds.isEmpty() ? part.rect : bounds.unionWith(part.rect);
  }
  // Resolved now: a dynamic colour shows the variant of the appearance it is drawn in.
  const auto resolved = color->resolved();
  Operation operation{std::move(kind), bounds, resolved->description()};
  operation.path = std::move(parts);
  operation.color = resolved;
  return operation;
}

void GraphicsContext::fillPath(std::vector<PathPart> parts, bool evenOdd) {
  auto operation = pathOperation("fillPath", std::move(parts), fillColor());
  operation.evenOdd = evenOdd;
  operations_.push_back(std::move(operation));
}

void GraphicsContext::strokePath(std::vector<PathPart> parts, double lineWidth) {
  auto operation = pathOperation("strokePath", std::move(parts), strokeColor());
  operation.lineWidth = lineWidth;
  operations_.push_back(std::move(operation));
}

GraphicsContext::Scope::Scope(GraphicsContext& context, Point origin)
    : previous_(currentContext), previousOrigin_(context.origin_) {
  context.origin_ = origin;
  currentContext = &context;
}

GraphicsContext::Scope::~Scope() {
  currentContext->origin_ = previousOrigin_;
  currentContext = previous_;
}

}  // namespace ns
