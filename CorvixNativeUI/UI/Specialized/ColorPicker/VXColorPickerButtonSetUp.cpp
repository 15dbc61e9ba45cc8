// The button's set-up, apart from the picker: the accessory cell's header and the grid's cannot
// share one translation unit (ImageCell.h and ImageView.h both declare ImageScaling).

#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButtonCell.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerButton.h"

using B = VXColorPickerButton;

void B::commonAfterInit() {
  NS_MAIN_THREAD_ONLY();
  VXColorButton::commonAfterInit();
  const auto current = cell();
  if (!std::dynamic_pointer_cast<VXTextFieldAccessoryButtonCell>(current)) {
    const auto regular = std::dynamic_pointer_cast<ns::ButtonCell>(current);
    setCell(regular ? VXTextFieldAccessoryButtonCell::makeFromRegularButtonCell(regular)
                    : VXTextFieldAccessoryButtonCell::make());
  }
  setTarget(self());
  setAction("buttonDidClick:");
  setRefusesFirstResponder(true);
}
