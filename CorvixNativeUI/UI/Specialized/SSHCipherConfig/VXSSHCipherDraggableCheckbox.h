#pragma once

#include "Platform/AppKit/Button.h"

// The check box of a cipher row: a click toggles it, and a press that moves more than 5 points
// (from where the first drag went) hands the gesture to its superview, so that the enclosing
// outline drags the row instead. It tracks the mouse itself, from its window's event queue.
class VXSSHCipherDraggableCheckbox final : public ns::Button {
 public:
  static constexpr double dragThreshold = 5.0;

  using ns::Button::Button;
  static objc::Ref<VXSSHCipherDraggableCheckbox> make(ns::Rect frame = {});
  OBJC_OBJECT

  void mouseDown(const objc::Ref<ns::Event>& event) override;
};
