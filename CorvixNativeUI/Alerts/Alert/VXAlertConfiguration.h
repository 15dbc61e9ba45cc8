#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Alerts/Alert/VXAlertButton.h"
#include "CorvixNativeUI/Alerts/Alert/VXAlertStyle.h"
#include "Platform/AppKit/Alert.h"

// What a message box shows: style, texts, up to three buttons, the suppression check box, icon and
// views. A new one starts from what the platform gives a new alert. It turns itself into a new
// platform alert each time one is shown, so a change between two showings takes effect in the second.
class VXAlertConfiguration final : public objc::Object {
 public:
  VXAlertConfiguration();
  static objc::Ref<VXAlertConfiguration> make() { return std::make_shared<VXAlertConfiguration>(); }
  OBJC_OBJECT

  VXAlertStyle style() const { return style_; }
  void setStyle(VXAlertStyle style) { style_ = style; }
  const std::string& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = title.value_or(""); }
  const std::string& message() const { return message_; }
  void setMessage(std::optional<std::string> message) { message_ = message.value_or(""); }

  // Storing a button gives it the index of its position; storing nothing changes no button. The
  // first button is never absent (a nil one raises NSInvalidArgumentException).
  const objc::Ref<VXAlertButton>& firstButton() const { return firstButton_; }
  void setFirstButton(const objc::Ref<VXAlertButton>& button);
  const objc::Ref<VXAlertButton>& secondButton() const { return secondButton_; }
  void setSecondButton(const objc::Ref<VXAlertButton>& button);
  const objc::Ref<VXAlertButton>& thirdButton() const { return thirdButton_; }
  void setThirdButton(const objc::Ref<VXAlertButton>& button);
  // The buttons present, in the order they become platform buttons (responses 1000, 1001, …).
  std::vector<objc::Ref<VXAlertButton>> presentButtons() const;

  bool showSuppressionButton() const { return showSuppressionButton_; }
  void setShowSuppressionButton(bool shows) { showSuppressionButton_ = shows; }
  const std::optional<std::string>& suppressionButtonTitle() const { return suppressionButtonTitle_; }
  void setSuppressionButtonTitle(std::optional<std::string> title) { suppressionButtonTitle_ = std::move(title); }
  const objc::Ref<ns::Image>& customIcon() const { return customIcon_; }
  void setCustomIcon(const objc::Ref<ns::Image>& icon) { customIcon_ = icon; }
  const objc::Ref<ns::View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(const objc::Ref<ns::View>& view) { accessoryView_ = view; }
  const objc::Ref<ns::View>& initialFirstResponder() const { return initialFirstResponder_; }
  void setInitialFirstResponder(const objc::Ref<ns::View>& view) { initialFirstResponder_ = view; }

  // A new platform alert showing this configuration.
  objc::Ref<ns::Alert> createNSAlert() const;
  // The platform alert that new configurations take their defaults from, made once.
  static const objc::Ref<ns::Alert>& defaultAlert();

 private:
  VXAlertStyle style_;
  std::string title_;
  std::string message_;
  objc::Ref<VXAlertButton> firstButton_;
  objc::Ref<VXAlertButton> secondButton_;
  objc::Ref<VXAlertButton> thirdButton_;
  bool showSuppressionButton_ = false;
  std::optional<std::string> suppressionButtonTitle_;
  objc::Ref<ns::Image> customIcon_;
  objc::Ref<ns::View> accessoryView_;
  objc::Ref<ns::View> initialFirstResponder_;
};
