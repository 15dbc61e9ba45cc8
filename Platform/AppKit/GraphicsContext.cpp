#include "Platform/AppKit/GraphicsContext.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

thread_local GraphicsContext* currentContext = nullptr;

}  // namespace

OBJC_CLASS(GraphicsContext, "NSGraphicsContext",
         .alloc = objc::allocate<GraphicsContext>,
         .instanceMethods = {
             {"compositingOperation",
              [](const GraphicsContext& self) { return static_cast<std::uint64_t>(self.compositingOperation()); }},
             {"setCompositingOperation:",
              [](GraphicsContext& self, std::uint64_t raw) {
                if (const auto operation = compositingOperationFromRawValue(raw)) self.setCompositingOperation(*operation);
              }},
         },
         .classMethods = {{"currentContext",
                        []() -> objc::Id { return GraphicsContext::current() ? GraphicsContext::current()->self() : nullptr; }}});

GraphicsContext* GraphicsContext::current() { return currentContext; }

void GraphicsContext::record(std::string kind, Rect rect, std::string detail) {
  operations_.push_back({std::move(kind), rect.offsetBy(origin_.x, origin_.y), std::move(detail), 0, compositing_});
}

void GraphicsContext::fillRounded(Rect rect, std::string colour, double cornerRadius) {
  operations_.push_back({"roundedFill", rect.offsetBy(origin_.x, origin_.y), std::move(colour), cornerRadius, compositing_});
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
