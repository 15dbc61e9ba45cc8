#pragma once

#include "Platform/ScriptingBridge/SystemEventsApplication.h"

namespace ns {

// Keystrokes typed into the X display in DISPLAY through XTEST. Each character is typed by the key
// of the display's keyboard map that carries its symbol (with Shift where it needs it); one the map
// lacks is bound for the keystroke to a key code without symbols, which gets them back afterwards.
class XTestSystemEvents final : public SystemEventsApplication {
 public:
  // How long a temporarily bound key stays bound after its keystroke, so the focused window reads
  // the changed keyboard map before it changes back.
  static constexpr double boundKeySettleSeconds = 0.05;

  // None when no display opens or it lacks XTEST.
  static objc::Ref<XTestSystemEvents> open();

  bool keystroke(const std::string& text, const std::vector<std::string>& modifiers) override;
};

}  // namespace ns
