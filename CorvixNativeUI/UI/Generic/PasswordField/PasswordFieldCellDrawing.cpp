/*
 * Passes a cell's drawing questions on to the password field it belongs to, found by a dynamic
 * cast, so with any other view no meter is drawn and the rectangle stays whole.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordFieldCellDrawing.h"

#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordField.h"

namespace PasswordFieldCellDrawing {

void drawStrength(ns::Rect frame, const objc::Ref<ns::View>& view) {
  if (const auto field = std::dynamic_pointer_cast<VXPasswordField>(view)) field->drawStrength(frame);
}

ns::Rect adjustedRect(const ns::Cell& cell, ns::Rect rect) {
  const auto field = std::dynamic_pointer_cast<VXPasswordField>(cell.controlView());
  return field ? field->adjustedCellDrawingRect(rect) : rect;
}

}  // namespace PasswordFieldCellDrawing
