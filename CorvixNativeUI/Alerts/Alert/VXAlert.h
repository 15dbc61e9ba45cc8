#pragma once

#include <cstdint>
#include <functional>

#include <set>

#include "CorvixNativeUI/Alerts/Alert/VXAlertConfiguration.h"
#include "CorvixNativeUI/Alerts/Alert/VXAlertResult.h"

// Shows an alert described by a configuration and answers with a result: application-modal, as a
// sheet of a window that reports through a completion block, or in a popover. Each showing builds a new platform
// alert from the configuration as it is then.
class VXAlert final : public objc::Object {
 public:
  using CompletionHandler = std::function<void(const objc::Ref<VXAlertResult>&)>;

  explicit VXAlert(objc::Ref<VXAlertConfiguration> configuration) : configuration_(std::move(configuration)) {}
  VXAlert() = default;
  static objc::Ref<VXAlert> make(objc::Ref<VXAlertConfiguration> configuration);
  OBJC_OBJECT
  // A nil configuration raises NSInvalidArgumentException.
  void initWithConfiguration(const objc::Ref<VXAlertConfiguration>& configuration);

  const objc::Ref<VXAlertConfiguration>& configuration() const { return configuration_; }
  objc::Ref<VXAlertResult> runModal();
  // As a sheet of the window that the call waits for (application-modal without a window). An
  // open menu closes first; the sheet is in the application's sheet list while it runs. Ended
  // from outside (aborted, timed out, ended with the other sheets) it returns at once, with no button.
  objc::Ref<VXAlertResult> runSheetModal(const objc::Ref<ns::Window>& window);
  // As a sheet of the window (application-modal without one); the block gets the result once.
  void beginSheetModal(const objc::Ref<ns::Window>& window, CompletionHandler completionHandler);
  // Over the view, blocking only it, when it carries no alert yet (the application's sheet list
  // is not told); otherwise as a sheet of the view's window, else of the front-most window, else
  // application-modal with the block run before the call returns.
  void beginSheetModalForView(const objc::Ref<ns::View>& view, CompletionHandler completionHandler);
  // In a free-standing window, centred on the window when it is visible; each of any number of such
  // alerts reports once, before its window closes. The open ones keep this object alive.
  void showModeless(const objc::Ref<ns::Window>& window, CompletionHandler completionHandler);
  // In a popover next to the rectangle of the view; the block runs only when a button is pressed.
  void showAsPopover(ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t preferredEdge,
                     CompletionHandler completionHandler);

  // The result of a finished alert: response 1000 + p is the p-th button the configuration gave
  // the alert (so a third button without a second still answers as the third); any other response
  // is no button. The suppression state is the check box's, mixed counting as ticked.
  static objc::Ref<VXAlertResult> resultFor(const objc::Ref<ns::Alert>& alert,
                                           const objc::Ref<VXAlertConfiguration>& configuration, std::int64_t response);

 private:
  objc::Ref<VXAlertConfiguration> configuration_;
  std::set<objc::Id> modelessAlerts_;
};
