#pragma once

#include "Platform/AppKit/TextFieldCell.h"

// A text field cell that centres its text vertically when the text is lower than its title
// rectangle, and draws white text when highlighted on an emphasized background.
class VXVerticallyCenteredTextFieldCell final : public ns::TextFieldCell {
 public:
  // Line fragment origin and truncation of the last visible line.
  static constexpr std::uint64_t drawingOptions = 1 | 32;

  static objc::Ref<VXVerticallyCenteredTextFieldCell> make() { return std::make_shared<VXVerticallyCenteredTextFieldCell>(); }
  OBJC_OBJECT

  ns::Rect titleRectForBounds(ns::Rect bounds) const override;
  void drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) override;
};
