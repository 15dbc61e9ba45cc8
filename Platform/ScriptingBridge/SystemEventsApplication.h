#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

// The scripting interface of the keystroke sender: types text into the focused window.
class SystemEventsApplication : public objc::Object {
 public:
  OBJC_OBJECT
  // The modifier codes held around the text.
  static constexpr const char *command = "Kcmd", *control = "Kctl", *option = "Kopt", *shift = "Ksft";

  // Types the text with the modifiers (codes above; others are ignored) held; false when the text
  // could not all be typed.
  virtual bool keystroke(const std::string& text, const std::vector<std::string>& modifiers) = 0;
};

}  // namespace ns
