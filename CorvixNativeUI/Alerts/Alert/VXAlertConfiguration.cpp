/*
 * Stores what a message box shows and builds a platform alert from it on demand. Each button
 * setter also stamps the button it stores with the index of its slot. createNSAlert reads the
 * stored values at the moment of the call, adds the buttons in the order presentButtons gives, and
 * links each one to the platform button made for it. Scripts and tests that send Objective-C
 * messages reach the same accessors through the method table.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlertConfiguration.h"

#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"

namespace {

// The system from which buttons can be drawn as destructive.
constexpr ns::OperatingSystemVersion destructiveButtonsSystem{11, 0, 0};

std::vector<objc::MethodDef> configurationMethods() {
  using C = VXAlertConfiguration;
  // The init entry has nothing to do because the constructor has filled the fields already.
  // setStyle: takes a raw number, so it goes through vx_alertStyle: 3 is stored as informational.
  return {
      {"init", [](C&) {}},
      {"style", &C::style},
      {"setStyle:", [](C& c, std::uint64_t style) { c.setStyle(vx_alertStyle(style)); }},
      {"title", &C::title},
      {"setTitle:", &C::setTitle},
      {"message", &C::message},
      {"setMessage:", &C::setMessage},
      {"firstButton", &C::firstButton},
      {"setFirstButton:", &C::setFirstButton},
      {"secondButton", &C::secondButton},
      {"setSecondButton:", &C::setSecondButton},
      {"thirdButton", &C::thirdButton},
      {"setThirdButton:", &C::setThirdButton},
      {"showSuppressionButton", &C::showSuppressionButton},
      {"setShowSuppressionButton:", &C::setShowSuppressionButton},
      {"suppressionButtonTitle", &C::suppressionButtonTitle},
      {"setSuppressionButtonTitle:", &C::setSuppressionButtonTitle},
      {"customIcon", &C::customIcon},
      {"setCustomIcon:", &C::setCustomIcon},
      {"accessoryView", &C::accessoryView},
      {"setAccessoryView:", &C::setAccessoryView},
      {"initialFirstResponder", &C::initialFirstResponder},
      {"setInitialFirstResponder:", &C::setInitialFirstResponder},
  };
}

}  // namespace

VX_CLASS(VXAlertConfiguration, .instanceMethods = configurationMethods());

// A function-local static, so the alert is made on the first call and not during static
// initialisation.
const objc::Ref<ns::Alert>& VXAlertConfiguration::defaultAlert() {
  static const objc::Ref<ns::Alert> alert = ns::Alert::make();
  return alert;
}

VXAlertConfiguration::VXAlertConfiguration()
    : style_(vx_alertStyle(defaultAlert()->alertStyle())),
      title_(defaultAlert()->messageText()),
      message_(defaultAlert()->informativeText()),
      firstButton_(VXAlertButton::make("OK")) {
  // The member was filled without setFirstButton, so the index has to be set here.
  firstButton_->setIndex(VXAlertButtonIndex::first);
}

void VXAlertConfiguration::setFirstButton(const objc::Ref<VXAlertButton>& button) {
  // Checked before anything is changed, so a refused call leaves the earlier first button and its
  // index in place.
  if (!button)
    throw ns::Exception("NSInvalidArgumentException", "-[VXAlertConfiguration setFirstButton:]: an alert always has a first button");
  button->setIndex(VXAlertButtonIndex::first);
  firstButton_ = button;
}

void VXAlertConfiguration::setSecondButton(const objc::Ref<VXAlertButton>& button) {
  if (button) button->setIndex(VXAlertButtonIndex::second);
  secondButton_ = button;
}

void VXAlertConfiguration::setThirdButton(const objc::Ref<VXAlertButton>& button) {
  if (button) button->setIndex(VXAlertButtonIndex::third);
  thirdButton_ = button;
}

std::vector<objc::Ref<VXAlertButton>> VXAlertConfiguration::presentButtons() const {
  std::vector<objc::Ref<VXAlertButton>> buttons{firstButton_};
  // Absent buttons leave no gap: with a first and a third button only, the third comes second in
  // the list and answers 1001, yet keeps the index third.
  for (const auto& button : {secondButton_, thirdButton_})
    if (button) buttons.push_back(button);
  return buttons;
}

objc::Ref<ns::Alert> VXAlertConfiguration::createNSAlert() const {
  auto alert = ns::Alert::make();
  alert->setAlertStyle(nsAlertStyle(style_));
  alert->setMessageText(title_);
  alert->setInformativeText(message_);
  const bool destructiveButtons = ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion(destructiveButtonsSystem);
  for (const auto& button : presentButtons()) {
    const auto made = alert->addButton(button->title());
    if (destructiveButtons) made->setHasDestructiveAction(button->hasDestructiveAction());
    // A button remembers one platform button, so building another alert from this configuration
    // replaces the link to the earlier alert's button.
    button->setNsButton(made);
  }
  alert->setShowsSuppressionButton(showSuppressionButton_);
  // Follows the switch above, as the check box may be absent. With no title stored the caption
  // becomes empty instead of staying as the platform set it.
  if (const auto& checkBox = alert->suppressionButton()) checkBox->setTitle(suppressionButtonTitle_.value_or(""));
  // Without a custom icon the alert keeps its own.
  if (customIcon_) alert->setIcon(customIcon_);
  alert->setAccessoryView(accessoryView_);
  if (initialFirstResponder_) alert->window()->setInitialFirstResponder(initialFirstResponder_);
  return alert;
}
