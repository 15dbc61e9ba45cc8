/*
 * Records how an alert ended, through an initialiser shared by the constructor and the Objective-C
 * selector.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlertResult.h"

VX_CLASS(VXAlertResult,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithPressedButton:suppressionButtonState:", &VXAlertResult::initWithPressedButton},
             {"pressedButton", &VXAlertResult::pressedButton},
             {"pressedButtonIndex", &VXAlertResult::pressedButtonIndex},
             {"suppressionButtonState", &VXAlertResult::suppressionButtonState},
         });

void VXAlertResult::initWithPressedButton(objc::Ref<VXAlertButton> button, bool suppressionButtonState) {
  // Read before the move empties the parameter. Being a copy, it stays the same when the button is
  // later given another slot.
  pressedButtonIndex_ = button ? button->index() : VXAlertButtonIndex::none;
  pressedButton_ = std::move(button);
  suppressionButtonState_ = suppressionButtonState;
}
