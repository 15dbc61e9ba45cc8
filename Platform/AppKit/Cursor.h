#pragma once

#include <string>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class Window;

// A mouse pointer shape (NSCursor), kept as its name: nothing is shown without a display.
class Cursor final : public objc::Object {
 public:
  explicit Cursor(std::string name) : name_(std::move(name)) {}
  OBJC_OBJECT

  static const objc::Ref<Cursor>& arrowCursor();
  static const objc::Ref<Cursor>& pointingHandCursor();

  const std::string& name() const { return name_; }
  std::string description() const override { return name_; }

 private:
  std::string name_;
};

// The cursor the window shows at a point of its content: that of the frontmost visible view whose
// cursor rectangle holds the point, else the arrow.
objc::Ref<Cursor> cursorAt(const Window& window, Point windowPoint);

}  // namespace ns
