#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"
#include "Platform/ScriptingBridge/SystemEventsApplication.h"

// The keystroke sender's system calls: its scripting object and one keystroke command.
class VXObjCSystemEvents final : public objc::Object {
 public:
  OBJC_OBJECT

  // The keystroke sender of this desktop, or nothing where none is available.
  static objc::Ref<ns::SystemEventsApplication> systemEventsApp();
  static bool canLoadSystemEventsApp();
  // "Kcmd", "Kctl", "Kopt", "Ksft", in that order, for the keys that are down.
  static std::vector<std::string> modifierFlagsForCommandDown(bool commandDown, bool controlDown, bool optionDown,
                                                              bool shiftDown);
  // Sends the text with the modifier list; NO when there is no keystroke sender.
  static bool keystroke(const std::string& text, const std::vector<std::string>& modifierFlags);
};
