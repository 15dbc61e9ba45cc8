#pragma once

#include "Platform/AppKit/TextFieldCell.h"

// The password field's cell for clear text: in a password field it draws the strength meter under
// the text and lays the text out beside the label; elsewhere it is a plain text field cell. Its
// archive leaves the text out.
class VXPasswordTextFieldCell final : public ns::TextFieldCell {
 public:
  static objc::Ref<VXPasswordTextFieldCell> make() { return std::make_shared<VXPasswordTextFieldCell>(); }
  OBJC_OBJECT

  void drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) override;
  ns::Rect drawingRectForBounds(ns::Rect bounds) const override;

 protected:
  bool archivesContents() const override { return false; }
};
