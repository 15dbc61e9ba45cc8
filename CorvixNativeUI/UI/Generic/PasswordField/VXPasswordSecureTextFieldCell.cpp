/*
 * Draws the password cell that shows bullets, sharing its strength meter and its text layout with
 * the clear-text cell.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordSecureTextFieldCell.h"

#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordFieldCellDrawing.h"
#include "Platform/ObjC/Registration.h"

OBJC_CLASS(VXPasswordSecureTextFieldCell, "CorvixNativeUI.VXPasswordSecureTextFieldCell",
           .alloc = objc::allocate<VXPasswordSecureTextFieldCell>, .superclass = "NSSecureTextFieldCell");

void VXPasswordSecureTextFieldCell::drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) {
  // The strength is drawn before the text, so the bullets land on top of it; swapping the two
  // calls would paint it over them.
  PasswordFieldCellDrawing::drawStrength(frame, view);
  ns::SecureTextFieldCell::drawInteriorWithFrame(frame, view);
}

ns::Rect VXPasswordSecureTextFieldCell::drawingRectForBounds(ns::Rect bounds) const {
  return PasswordFieldCellDrawing::adjustedRect(*this, ns::SecureTextFieldCell::drawingRectForBounds(bounds));
}
