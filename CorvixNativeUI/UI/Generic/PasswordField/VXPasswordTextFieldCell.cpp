/*
 * Draws the clear-text password cell, sending both its painting and its text rectangle through the
 * helper shared with the secure cell.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordTextFieldCell.h"

#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordFieldCellDrawing.h"
#include "Platform/ObjC/Registration.h"

OBJC_CLASS(VXPasswordTextFieldCell, "CorvixNativeUI.VXPasswordTextFieldCell",
           .alloc = objc::allocate<VXPasswordTextFieldCell>, .superclass = "NSTextFieldCell");

void VXPasswordTextFieldCell::drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) {
  // This must come before the base cell's drawing, so that the text ends up over the strength.
  PasswordFieldCellDrawing::drawStrength(frame, view);
  ns::TextFieldCell::drawInteriorWithFrame(frame, view);
}

ns::Rect VXPasswordTextFieldCell::drawingRectForBounds(ns::Rect bounds) const {
  return PasswordFieldCellDrawing::adjustedRect(*this, ns::TextFieldCell::drawingRectForBounds(bounds));
}
