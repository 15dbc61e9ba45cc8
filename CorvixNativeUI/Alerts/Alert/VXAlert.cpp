/*
 * Shows alerts in several forms and reduces each outcome to a pressed button and a suppression
 * state. Apart from the modeless form, whose results arrive ready-made, each showing builds a
 * platform alert from the configuration and passes its response code through resultFor. The modal
 * calls block and return the result, while the others hand it to a completion handler. A
 * configuration must be set before any showing.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"

#include "CorvixNativeUI/Alerts/Alert/VXAlertModelessAlert.h"
#include "CorvixNativeUI/Alerts/ViewModalSheet/VXAlertPopover.h"
#include "CorvixNativeUI/Alerts/ViewModalSheet/ViewModalAlertAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"
#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

VX_CLASS(VXAlert,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithConfiguration:", &VXAlert::initWithConfiguration},
             {"configuration", &VXAlert::configuration},
             {"runModal", &VXAlert::runModal},
             {"runSheetModalForWindow:", &VXAlert::runSheetModal},
             {"beginSheetModalForWindow:completionHandler:", &VXAlert::beginSheetModal},
             {"beginSheetModalForView:completionHandler:", &VXAlert::beginSheetModalForView},
             {"showAsPopoverRelativeToRect:ofView:preferredEdge:completionHandler:", &VXAlert::showAsPopover},
             {"showModelessForWindow:completionHandler:", &VXAlert::showModeless},
         },
         .classMethods = {{"nsAlertStyleForAlertStyle:",
                           [](std::uint64_t style) { return nsAlertStyle(vx_alertStyle(style)); }}});

// Goes through initWithConfiguration, not the constructor that takes a configuration, so a nil one
// raises here too.
objc::Ref<VXAlert> VXAlert::make(objc::Ref<VXAlertConfiguration> configuration) {
  auto alert = std::make_shared<VXAlert>();
  alert->initWithConfiguration(configuration);
  return alert;
}

void VXAlert::initWithConfiguration(const objc::Ref<VXAlertConfiguration>& configuration) {
  // Raises before anything is stored, so a refused call leaves the earlier configuration in place.
  if (!configuration)
    throw ns::Exception("NSInvalidArgumentException", "-[VXAlert initWithConfiguration:]: an alert needs a configuration");
  configuration_ = configuration;
}

objc::Ref<VXAlertResult> VXAlert::runModal() {
  const auto alert = configuration_->createNSAlert();
  // The modal run is an argument and so finishes before resultFor starts; the suppression box is
  // read as the user left it.
  return resultFor(alert, configuration_, alert->runModal());
}

objc::Ref<VXAlertResult> VXAlert::runSheetModal(const objc::Ref<ns::Window>& window) {
  if (!window) return runModal();
  if (const auto menu = vx_activeMenu()) menu->cancelTracking();
  const auto& application = ns::Application::shared();
  const auto alert = configuration_->createNSAlert();
  // Shared with the block, which may outlive this call. The initial value doubles as "no answer
  // yet", which is what the loop below tests.
  const auto response = std::make_shared<std::int64_t>(ns::ModalResponse::continues);
  alert->beginSheetModal(window, [response](std::int64_t code) {
    *response = code;
    vx_tickle(ns::RunLoop::main(), true);
  });
  const auto& sheet = alert->window();
  vx_trackSheet(*application, sheet);
  const auto session = application->beginModalSession(sheet);
  // Each step either ends the wait or waits a fraction of a second, so an end from outside is seen
  // at once and nothing waits without a limit.
  while (*response == ns::ModalResponse::continues) {
    // The session was ended from outside. If no button's code has been stored, resultFor answers
    // with no button.
    if (application->runModalSession(session) != ns::ModalResponse::continues) break;
    // The step above may have handled the button press itself; checking again here avoids one more
    // wait of up to 50 ms.
    if (*response != ns::ModalResponse::continues) break;
    ns::RunLoop::main().runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now() + std::chrono::milliseconds(50));
  }
  application->endModalSession(session);
  // Both ways out of the loop come through here. A sheet still attached to its parent is ended
  // before it leaves the application's sheet list.
  if (const auto parent = sheet->sheetParent()) parent->endSheet(sheet);
  vx_untrackSheet(*application, sheet);
  return resultFor(alert, configuration_, *response);
}

void VXAlert::beginSheetModal(const objc::Ref<ns::Window>& window, CompletionHandler completionHandler) {
  const auto alert = configuration_->createNSAlert();
  // The block owns the alert, so the suppression box can still be read when the sheet ends. It
  // also owns the configuration the alert was built from, whatever this object holds by then.
  alert->beginSheetModal(window, [alert, configuration = configuration_,
                                  completionHandler = std::move(completionHandler)](std::int64_t response) {
    if (completionHandler) completionHandler(resultFor(alert, configuration, response));
  });
}

void VXAlert::beginSheetModalForView(const objc::Ref<ns::View>& view, CompletionHandler completionHandler) {
  if (view && !vx_isAlertAttached(*view)) {
    const auto alert = configuration_->createNSAlert();
    // The alert is held weakly here, unlike in beginSheetModal. If it has gone when the response
    // arrives, the button is still found and suppression is reported as false.
    vx_beginSheetModalForView(alert, view,
                              [weak = objc::Weak<ns::Alert>(alert), configuration = configuration_,
                               completionHandler = std::move(completionHandler)](std::int64_t response) {
                                if (completionHandler) completionHandler(resultFor(weak.lock(), configuration, response));
                              });
    return;
  }
  // Reached without a view, or when the view already carries an alert; in the latter case the
  // view's own window is tried first.
  auto window = view ? view->window() : nullptr;
  if (!window) window = vx_frontmostWindowIncludingSheets(*ns::Application::shared(), false);
  if (!window) {
    const auto result = runModal();
    if (completionHandler) completionHandler(result);
    return;
  }
  // Through the runtime, so that an override of the window variant applies.
  objc::send<void>(objc::Value(self()), "beginSheetModalForWindow:completionHandler:", window, std::move(completionHandler));
}

void VXAlert::showModeless(const objc::Ref<ns::Window>& window, CompletionHandler completionHandler) {
  // The completion holds this object, and this object the open alert, until a button is pressed.
  const auto modeless = VXAlertModelessAlert::make(
      configuration_, [self = std::static_pointer_cast<VXAlert>(this->self()), completionHandler = std::move(completionHandler)](
                          const objc::Ref<VXAlertModelessAlert>& alert, const objc::Ref<VXAlertResult>& result) {
        // The alert stays in the set while the handler runs. Erasing it afterwards drops this
        // object's hold on it and so ends the mutual ownership.
        if (completionHandler) completionHandler(result);
        self->modelessAlerts_.erase(alert);
      });
  // Inserted before showing, so an alert that reports while it is being shown is already there to
  // be erased; added afterwards it would stay in the set.
  modelessAlerts_.insert(modeless);
  modeless->show(window);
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
    // The buttons are read when the alert ends, not when it was built. Adding or removing a button
    // while the alert is open would make the position name a different one.
    const auto buttons = configuration->presentButtons();
    // With three buttons, response 1002 gives position 2, the third button; 1003 is past the end
    // and gives none. The arithmetic is signed, so a smaller response goes negative and fails the
    // check instead of wrapping to a huge index.
    const std::int64_t position = response - ns::Alert::firstButtonReturn;
    if (position >= 0 && position < static_cast<std::int64_t>(buttons.size())) pressed = buttons[position];
  }
  // Read whichever button was pressed. A missing alert or one without a suppression button counts
  // as not suppressed.
  const bool suppressed = alert && alert->suppressionButton() && vx_boolValue(alert->suppressionButton()->state());
  return VXAlertResult::make(pressed, suppressed);
}
