#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"

#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertPopover.h"
#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"
#include "Platform/ObjC/Exception.h"

VX_CLASS(VXAlert,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithConfiguration:", &VXAlert::initWithConfiguration},
             {"configuration", &VXAlert::configuration},
             {"runModal", &VXAlert::runModal},
             {"beginSheetModalForWindow:completionHandler:", &VXAlert::beginSheetModal},
             {"showAsPopoverRelativeToRect:ofView:preferredEdge:completionHandler:", &VXAlert::showAsPopover},
         },
         .classMethods = {{"nsAlertStyleForAlertStyle:",
                           [](std::uint64_t style) { return nsAlertStyle(vx_alertStyle(style)); }}});

objc::Ref<VXAlert> VXAlert::make(objc::Ref<VXAlertConfiguration> configuration) {
  auto alert = std::make_shared<VXAlert>();
  alert->initWithConfiguration(configuration);
  return alert;
}

void VXAlert::initWithConfiguration(const objc::Ref<VXAlertConfiguration>& configuration) {
  if (!configuration)
    throw ns::Exception("NSInvalidArgumentException", "-[VXAlert initWithConfiguration:]: an alert needs a configuration");
  configuration_ = configuration;
}

objc::Ref<VXAlertResult> VXAlert::runModal() {
  const auto alert = configuration_->createNSAlert();
  return resultFor(alert, configuration_, alert->runModal());
}

void VXAlert::beginSheetModal(const objc::Ref<ns::Window>& window, CompletionHandler completionHandler) {
  const auto alert = configuration_->createNSAlert();
  alert->beginSheetModal(window, [alert, configuration = configuration_,
                                  completionHandler = std::move(completionHandler)](std::int64_t response) {
    if (completionHandler) completionHandler(resultFor(alert, configuration, response));
  });
}

void VXAlert::showAsPopover(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t preferredEdge,
                            CompletionHandler completionHandler) {
  const auto alert = configuration_->createNSAlert();
  VXAlertPopover::show(alert, rect, view, preferredEdge,
                       [weak = objc::Weak<ns::Alert>(alert), configuration = configuration_,
                        completionHandler = std::move(completionHandler)](std::int64_t response) {
                         if (completionHandler) completionHandler(resultFor(weak.lock(), configuration, response));
                       });
}

objc::Ref<VXAlertResult> VXAlert::resultFor(const objc::Ref<ns::Alert>& alert,
                                            const objc::Ref<VXAlertConfiguration>& configuration, std::int64_t response) {
  objc::Ref<VXAlertButton> pressed;
  if (configuration) {
    const auto buttons = configuration->presentButtons();
    const std::int64_t position = response - ns::Alert::firstButtonReturn;
    if (position >= 0 && position < static_cast<std::int64_t>(buttons.size())) pressed = buttons[position];
  }
  const bool suppressed = alert && alert->suppressionButton() && vx_boolValue(alert->suppressionButton()->state());
  return VXAlertResult::make(pressed, suppressed);
}
