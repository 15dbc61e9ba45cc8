#pragma once

#include "Platform/ObjC/Object.h"

class VXComputerPickerViewController;

// The picker window's side of the picker view (internal): a double click on selected Bonjour rows.
class VXComputerPickerViewControllerDelegate {
 public:
  virtual ~VXComputerPickerViewControllerDelegate() = default;
  virtual void computerPickerViewControllerDidDoubleClickBonjourItems(
      const objc::Ref<VXComputerPickerViewController>& viewController) = 0;
};
