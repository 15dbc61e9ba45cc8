#pragma once

#include <functional>

#include "CorvixNativeUI/Alerts/Alert/VXAlertConfiguration.h"
#include "CorvixNativeUI/Alerts/Alert/VXAlertResult.h"

// One alert shown in a free-standing window (VXAlert.ModelessAlert): its buttons report through the
// completion, once, and then its window closes.
class VXAlertModelessAlert final : public objc::Object {
 public:
  using Completion = std::function<void(const objc::Ref<VXAlertModelessAlert>&, const objc::Ref<VXAlertResult>&)>;

  static objc::Ref<VXAlertModelessAlert> make(objc::Ref<VXAlertConfiguration> configuration, Completion completion);
  OBJC_OBJECT

  const objc::Ref<VXAlertConfiguration>& configuration() const { return configuration_; }
  const objc::Ref<ns::Alert>& alert() const { return alert_; }
  // Lays the alert out and shows its window, centred on the parent when that is visible, else on
  // the screen.
  void show(const objc::Ref<ns::Window>& parent);
  // The buttons' action.
  void buttonModelessAlertAction(const objc::Ref<ns::Control>& sender);

 private:
  objc::Ref<VXAlertConfiguration> configuration_;
  objc::Ref<ns::Alert> alert_;
  Completion completion_;
};
