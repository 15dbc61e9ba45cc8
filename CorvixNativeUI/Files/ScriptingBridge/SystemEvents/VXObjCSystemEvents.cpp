/*
 * Reaches the desktop's keystroke sender and sends it one command at a time. Callers turn the held
 * keys into a list of codes with modifierFlagsForCommandDown and pass that list to keystroke. The
 * sender is asked for anew on each call and no state is kept here between calls.
 */
#include "CorvixNativeUI/Files/ScriptingBridge/SystemEvents/VXObjCSystemEvents.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ScriptingBridge/XTestSystemEvents.h"

VX_CLASS(VXObjCSystemEvents,
         .classMethods = {
              {"systemEventsApp", &VXObjCSystemEvents::systemEventsApp},
              {"canLoadSystemEventsApp", &VXObjCSystemEvents::canLoadSystemEventsApp},
              {"modifierFlagsForCommandDown:controlDown:optionDown:shiftDown:",
               &VXObjCSystemEvents::modifierFlagsForCommandDown},
              {"keystroke:modifierFlags:", &VXObjCSystemEvents::keystroke},
          });

objc::Ref<ns::SystemEventsApplication> VXObjCSystemEvents::systemEventsApp() { return ns::XTestSystemEvents::open(); }

// Opens the sender just to see whether there is one, then lets go of it.
bool VXObjCSystemEvents::canLoadSystemEventsApp() { return systemEventsApp() != nullptr; }

std::vector<std::string> VXObjCSystemEvents::modifierFlagsForCommandDown(bool commandDown, bool controlDown,
                                                                         bool optionDown, bool shiftDown) {
  using App = ns::SystemEventsApplication;
  // Keys that are not down leave no gap: control and shift alone give {"Kctl", "Ksft"}, and no
  // keys give an empty list.
  std::vector<std::string> codes;
  if (commandDown) codes.emplace_back(App::command);
  if (controlDown) codes.emplace_back(App::control);
  if (optionDown) codes.emplace_back(App::option);
  if (shiftDown) codes.emplace_back(App::shift);
  return codes;
}

bool VXObjCSystemEvents::keystroke(const std::string& text, const std::vector<std::string>& modifierFlags) {
  const auto app = systemEventsApp();
  // Only a missing sender gives NO.
  if (!app) return false;
  // The command's own outcome is not examined: it was sent.
  app->keystroke(text, modifierFlags);
  return true;
}
