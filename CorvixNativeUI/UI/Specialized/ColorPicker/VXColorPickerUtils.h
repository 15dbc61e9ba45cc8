#pragma once

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Color.h"

// What the colour pickers share: the colour of selection rings, white on dark appearances and
// black on light ones (and for no appearance).
class VXColorPickerUtils final : public objc::Object {
 public:
  OBJC_OBJECT
  static objc::Ref<ns::Color> selectionColorForAppearance(const objc::Ref<ns::Appearance>& appearance);
};
