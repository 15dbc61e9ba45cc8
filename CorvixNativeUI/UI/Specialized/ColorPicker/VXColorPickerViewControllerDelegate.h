#pragma once

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerSelection.h"

class VXColorPickerViewController;

// Told of the user's picks in the colour picker; native only.
class VXColorPickerViewControllerDelegate {
 public:
  virtual ~VXColorPickerViewControllerDelegate() = default;
  virtual void colorPickerViewControllerDidChangeSelection(const objc::Ref<VXColorPickerViewController>& controller,
                                                           const objc::Ref<VXColorPickerSelection>& selection) = 0;
};
