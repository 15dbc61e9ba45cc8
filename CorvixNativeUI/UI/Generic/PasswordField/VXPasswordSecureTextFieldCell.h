#pragma once

#include "Platform/AppKit/SecureTextFieldCell.h"

// The password field's cell for bullets; the same as its clear-text sibling over a secure cell.
class VXPasswordSecureTextFieldCell final : public ns::SecureTextFieldCell {
 public:
  static objc::Ref<VXPasswordSecureTextFieldCell> make() { return std::make_shared<VXPasswordSecureTextFieldCell>(); }
  OBJC_OBJECT

  void drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) override;
  ns::Rect drawingRectForBounds(ns::Rect bounds) const override;

 protected:
  bool archivesContents() const override { return false; }
};
