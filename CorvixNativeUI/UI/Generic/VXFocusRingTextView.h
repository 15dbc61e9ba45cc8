#pragma once

#include "Platform/AppKit/TextView.h"

// A text view whose scroll view shows its focus ring only while the text is editable.
class VXFocusRingTextView final : public ns::TextView {
 public:
  using ns::TextView::TextView;
  static objc::Ref<VXFocusRingTextView> make(ns::Rect frame = {});
  OBJC_OBJECT

  void setEditable(bool editable);
  // Exterior while editable, none otherwise, on the enclosing scroll view (nothing without one).
  void updateFocusRing();
};
