/*
 * Builds an alert whose buttons send their action to this object instead of ending a modal loop.
 * make wires the buttons, show places the window, and a press turns the sender's tag into a
 * result, reports it and closes the window.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlertModelessAlert.h"

#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"

VX_CLASS(VXAlertModelessAlert,
         .instanceMethods = {{"buttonModelessAlert_action:", &VXAlertModelessAlert::buttonModelessAlertAction}});

objc::Ref<VXAlertModelessAlert> VXAlertModelessAlert::make(objc::Ref<VXAlertConfiguration> configuration,
                                                           Completion completion) {
  auto modeless = std::make_shared<VXAlertModelessAlert>();
  // Built before the next line moves the configuration away.
  modeless->alert_ = configuration->createNSAlert();
  modeless->configuration_ = std::move(configuration);
  modeless->completion_ = std::move(completion);
  for (const auto& button : modeless->alert_->buttons()) {
    button->setTarget(modeless);
    button->setAction("buttonModelessAlert_action:");
  }
  return modeless;
}

void VXAlertModelessAlert::show(const objc::Ref<ns::Window>& parent) {
  alert_->layout();
  const auto& window = alert_->window();
  window->makeFirstResponder(nullptr);
  if (parent && parent->isVisible())
    vx_centerRelativeToParent(*window, *parent);
  else
    window->center();
  window->makeKeyAndOrderFront();
}

void VXAlertModelessAlert::buttonModelessAlertAction(const objc::Ref<ns::Control>& sender) {
  if (!sender) return;
  // Holds this object until the method returns: the completion may drop the last other reference,
  // and alert_ is still needed to close the window.
  const auto keep = std::static_pointer_cast<VXAlertModelessAlert>(self());
  const auto result = VXAlert::resultFor(alert_, configuration_, sender->tag());
  // Emptied before the call, so a further press reports nothing.
  if (const auto completion = std::exchange(completion_, nullptr)) completion(keep, result);
  alert_->window()->close();
}
