#pragma once

#include "CorvixNativeUI/Colors/VXColorPalette.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerSelectionType.h"

// What a colour picker holds and reports: the automatic or the inherited colour (one shared object
// each, compared by identity), a colour of a palette, or a custom colour. Immutable; equal only to
// itself.
class VXColorPickerSelection final : public objc::Object {
 public:
  VXColorPickerSelection() = default;
  static const objc::Ref<VXColorPickerSelection>& automaticColorSelection();
  static const objc::Ref<VXColorPickerSelection>& inheritColorSelection();
  static objc::Ref<VXColorPickerSelection> selectionWithColor(objc::Ref<VXColor> color, objc::Ref<VXColorPalette> palette);
  static objc::Ref<VXColorPickerSelection> selectionWithCustomColor(objc::Ref<ns::Color> color);
  OBJC_OBJECT

  void initWithColor(objc::Ref<VXColor> color, objc::Ref<VXColorPalette> palette);
  void initWithCustomColor(objc::Ref<ns::Color> color);

  VXColorPickerSelectionType selectionType() const { return selectionType_; }
  const objc::Ref<VXColor>& colorPaletteColor() const { return colorPaletteColor_; }
  const objc::Ref<VXColorPalette>& colorPalette() const { return colorPalette_; }
  const objc::Ref<ns::Color>& customColor() const { return customColor_; }

 private:
  static objc::Ref<VXColorPickerSelection> ofType(VXColorPickerSelectionType type);

  VXColorPickerSelectionType selectionType_ = VXColorPickerSelectionType::automatic;
  objc::Ref<VXColor> colorPaletteColor_;
  objc::Ref<VXColorPalette> colorPalette_;
  objc::Ref<ns::Color> customColor_;
};
