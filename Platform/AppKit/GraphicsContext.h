#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// Drawing without a display: every operation is recorded, in the coordinates of the view that was
// asked to display, so tests can check what would have been painted.
class GraphicsContext final : public objc::Object {
 public:
  struct Operation {
    std::string kind;
    Rect rect;
    std::string detail;
    double cornerRadius = 0;
    // The context's compositing operation when the operation was recorded.
    CompositingOperation compositing = CompositingOperation::sourceOver;
    friend bool operator==(const Operation&, const Operation&) = default;
  };

  static objc::Ref<GraphicsContext> make() { return std::make_shared<GraphicsContext>(); }
  OBJC_OBJECT

  // The context drawing goes to on this thread, or nullptr outside a display pass.
  static GraphicsContext* current();

  void fill(Rect rect, std::string colour) { record("fill", rect, std::move(colour)); }
  void fillRounded(Rect rect, std::string colour, double cornerRadius);
  void stroke(Rect rect, std::string colour) { record("stroke", rect, std::move(colour)); }
  void drawText(std::string text, Rect rect) { record("text", rect, std::move(text)); }
  void drawImage(std::string name, Rect rect) { record("image", rect, std::move(name)); }
  void record(std::string kind, Rect rect, std::string detail);

  const std::vector<Operation>& operations() const { return operations_; }
  // How drawing combines with what is there: source-over until set.
  CompositingOperation compositingOperation() const { return compositing_; }
  void setCompositingOperation(CompositingOperation operation) { compositing_ = operation; }

  // Makes this the current context, offset by `origin`, for the scope's life.
  class Scope {
   public:
    Scope(GraphicsContext& context, Point origin);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GraphicsContext* previous_;
    Point previousOrigin_;
  };

 private:
  std::vector<Operation> operations_;
  Point origin_;
  CompositingOperation compositing_ = CompositingOperation::sourceOver;
};

}  // namespace ns
