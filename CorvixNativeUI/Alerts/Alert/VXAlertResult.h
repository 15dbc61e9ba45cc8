#pragma once

#include "CorvixNativeUI/Alerts/Alert/VXAlertButton.h"

// How an alert ended: the configuration's button that ended it (none when it ended otherwise), that
// button's index at that moment, and whether the suppression check box was ticked.
class VXAlertResult final : public objc::Object {
 public:
  VXAlertResult() = default;
  VXAlertResult(objc::Ref<VXAlertButton> button, bool suppressionButtonState) { initWithPressedButton(std::move(button), suppressionButtonState); }
  static objc::Ref<VXAlertResult> make(objc::Ref<VXAlertButton> button, bool suppressionButtonState) {
    return std::make_shared<VXAlertResult>(std::move(button), suppressionButtonState);
  }
  OBJC_OBJECT
  void initWithPressedButton(objc::Ref<VXAlertButton> button, bool suppressionButtonState);

  const objc::Ref<VXAlertButton>& pressedButton() const { return pressedButton_; }
  VXAlertButtonIndex pressedButtonIndex() const { return pressedButtonIndex_; }
  bool suppressionButtonState() const { return suppressionButtonState_; }

 private:
  objc::Ref<VXAlertButton> pressedButton_;
  VXAlertButtonIndex pressedButtonIndex_ = VXAlertButtonIndex::none;
  bool suppressionButtonState_ = false;
};
