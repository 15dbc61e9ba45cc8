#pragma once

#include "Platform/ObjC/Object.h"
#include "Platform/ScriptingBridge/TerminalApplication.h"

// The terminal's system calls: its scripting object.
class VXObjCTerminalApp final : public objc::Object {
 public:
  OBJC_OBJECT

  // The terminal of this desktop, or nothing where none is available.
  static objc::Ref<ns::TerminalApplication> terminalApp();
  static bool canLoadTerminalApp();
};
