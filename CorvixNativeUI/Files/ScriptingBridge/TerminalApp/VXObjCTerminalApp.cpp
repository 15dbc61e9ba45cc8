/*
 * Gives the runtime two class methods: one hands out the tmux-backed terminal object, the other
 * tells whether there is one by asking for it and testing for null.
 */
#include "CorvixNativeUI/Files/ScriptingBridge/TerminalApp/VXObjCTerminalApp.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ScriptingBridge/TmuxTerminal.h"

VX_CLASS(VXObjCTerminalApp,
         .classMethods = {
              {"terminalApp", &VXObjCTerminalApp::terminalApp},
              {"canLoadTerminalApp", &VXObjCTerminalApp::canLoadTerminalApp},
          });

objc::Ref<ns::TerminalApplication> VXObjCTerminalApp::terminalApp() { return ns::TmuxTerminal::open(); }

bool VXObjCTerminalApp::canLoadTerminalApp() { return terminalApp() != nullptr; }
