#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class CairoCanvas;
class Color;
class Font;
class Image;
class ParagraphStyle;

// One closed shape of a path.
struct PathPart {
  enum class Kind { rect, oval };
  Kind kind = Kind::rect;
  Rect rect;
  friend bool operator==(const PathPart&, const PathPart&) = default;
};

// Drawing without a display: every operation is recorded, with the colour, font or image it uses,
// so tests can check what would have been painted and a bitmap can show it. Rectangles are in the
// coordinates of the view that was asked to display, unflipped, with the origin at the bottom left
// of its bounds.
class GraphicsContext final : public objc::Object {
 public:
  struct Operation {
    // "fill", "roundedFill", "border", "stroke", "text", "image", "fillPath" or "strokePath"
    std::string kind;
    Rect rect;
    std::string detail;  // the colour's description, the text, or the image's name
    double cornerRadius = 0;
    // What is drawn; equality compares the text forms above.
    objc::Ref<Color> color{};
    objc::Ref<Font> font{};
    objc::Ref<Image> image{};
    std::optional<double> wrapWidth{};
    // A path filled or stroked: its shapes, rule and line width.
    std::vector<PathPart> path{};
    bool evenOdd = false;
    double lineWidth = 0;
    // How a fill combines with what is there; the alignment and line breaks of a text.
    CompositingOperation compositing = CompositingOperation::sourceOver;
    objc::Ref<ParagraphStyle> paragraphStyle{};
    // The part of the drawing view that shows, and the opacity of its view and ancestors.
    Rect clip{};
    double alpha = 1;
    friend bool operator==(const Operation& a, const Operation& b) {
      return a.kind == b.kind && a.rect == b.rect && a.detail == b.detail && a.cornerRadius == b.cornerRadius &&
             a.path == b.path && a.evenOdd == b.evenOdd && a.lineWidth == b.lineWidth;
    }
  };

  // Where a view's own coordinates land in the recording: x + dx, and y + dy (dy - y when the view
  // is flipped against the recording).
  struct Placement {
    double dx = 0;
    double dy = 0;
    bool flips = false;
    Rect clip;
    double alpha = 1;

    // The view asked to display: its bounds start at the origin, y upwards.
    static Placement root(Rect bounds, bool flipped, double alpha);
    // A subview's, from its frame and bounds in this placement's view.
    Placement child(Rect frame, Rect bounds, bool flippedAgainstParent, double alpha) const;
    Rect map(Rect rect) const;
  };

  static objc::Ref<GraphicsContext> make() { return std::make_shared<GraphicsContext>(); }
  OBJC_OBJECT

  // The context drawing goes to on this thread, or nullptr outside a display pass.
  static GraphicsContext* current();

  // Colours are kept as resolved for the current drawing appearance.
  void fill(Rect rect, const objc::Ref<Color>& colour);
  void fill(Rect rect, const objc::Ref<Color>& colour, CompositingOperation operation);
  void fillRounded(Rect rect, const objc::Ref<Color>& colour, double cornerRadius);
  // A layer's border: the width inside the rectangle, rounded at the corner radius.
  void fillBorder(Rect rect, const objc::Ref<Color>& colour, double width, double cornerRadius);
  // A one-point outline; a rectangle without height or width is a line.
  void stroke(Rect rect, const objc::Ref<Color>& colour);
  // The text with its top-left corner at the rectangle's, wrapped at the width when given.
  void drawText(std::string text, Rect rect, const objc::Ref<Font>& font, const objc::Ref<Color>& colour,
                std::optional<double> wrapWidth);
  // The same laid out by a paragraph style.
  void drawText(std::string text, Rect rect, const objc::Ref<Font>& font, const objc::Ref<Color>& colour,
                const objc::Ref<ParagraphStyle>& style);
  void drawImage(const objc::Ref<Image>& image, Rect rect);
  // The same with the recording's detail given (what the drawing cell adds to the image's name).
  void drawImage(const objc::Ref<Image>& image, Rect rect, std::string detail);
  // The colours that paths are filled and stroked with, as NSColor's set, setFill and setStroke
  // choose them (black until then).
  const objc::Ref<Color>& fillColor() const;
  void setFillColor(const objc::Ref<Color>& color) { fillColor_ = color; }
  const objc::Ref<Color>& strokeColor() const;
  void setStrokeColor(const objc::Ref<Color>& color) { strokeColor_ = color; }
  void fillPath(std::vector<PathPart> parts, bool evenOdd);
  void strokePath(std::vector<PathPart> parts, double lineWidth);

  const std::vector<Operation>& operations() const { return operations_; }
  // Whether y runs downwards in the view being drawn.
  bool isFlipped() const { return placement_.flips; }
  // How drawing combines with what is there: source-over until set.
  CompositingOperation compositingOperation() const { return compositing_; }
  void setCompositingOperation(CompositingOperation operation) { compositing_ = operation; }

  // Paints the operations onto the canvas, each moved by the offset, clipped to its view.
  void render(CairoCanvas& canvas, Point offset) const;

  // Makes this the current context, drawing in the placement's view, for the scope's life.
  class Scope {
   public:
    Scope(GraphicsContext& context, const Placement& placement);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GraphicsContext* previous_;
    Placement previousPlacement_;
  };

 private:
  Operation& record(std::string kind, Rect rect, std::string detail);
  Operation& recordPath(std::string kind, std::vector<PathPart> parts, const objc::Ref<Color>& color);

  std::vector<Operation> operations_;
  Placement placement_;
  CompositingOperation compositing_ = CompositingOperation::sourceOver;
  objc::Ref<Color> fillColor_;
  objc::Ref<Color> strokeColor_;
};

}  // namespace ns
