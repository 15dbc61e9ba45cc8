#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class Color;

// One closed shape of a path.
struct PathPart {
  enum class Kind { rect, oval };
  Kind kind = Kind::rect;
  Rect rect;
  friend bool operator==(const PathPart&, const PathPart&) = default;
};

// Drawing without a display: every operation is recorded, in the coordinates of the view that was
// asked to display, so tests can check what would have been painted.
class GraphicsContext final : public objc::Object {
 public:
  struct Operation {
    std::string kind;
    Rect rect;
    std::string detail;
    double cornerRadius = 0;
    // A path filled or stroked ("fillPath", "strokePath"): its shapes, rule and colour.
    std::vector<PathPart> path{};
    bool evenOdd = false;
    double lineWidth = 0;
    objc::Ref<Color> color{};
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
  // The colours that paths are filled and stroked with, as NSColor's set, setFill and setStroke
  // choose them (black until then).
  const objc::Ref<Color>& fillColor() const;
  void setFillColor(const objc::Ref<Color>& color) { fillColor_ = color; }
  const objc::Ref<Color>& strokeColor() const;
  void setStrokeColor(const objc::Ref<Color>& color) { strokeColor_ = color; }
  void fillPath(std::vector<PathPart> parts, bool evenOdd);
  void strokePath(std::vector<PathPart> parts, double lineWidth);

  const std::vector<Operation>& operations() const { return operations_; }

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
  Operation pathOperation(std::string kind, std::vector<PathPart> parts, const objc::Ref<Color>& color) const;

  std::vector<Operation> operations_;
  Point origin_;
  objc::Ref<Color> fillColor_;
  objc::Ref<Color> strokeColor_;
};

}  // namespace ns
