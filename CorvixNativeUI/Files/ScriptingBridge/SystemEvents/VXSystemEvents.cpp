/*
 * Turns a request to type text into one or more keystroke commands. The modifier codes are worked
 * out once and go with each command, whether the text is sent whole or in pieces. The object has
 * no state of its own, so the shared instance serves all callers.
 */
#include "CorvixNativeUI/Files/ScriptingBridge/SystemEvents/VXSystemEvents.h"

#include "CorvixNativeUI/Files/ScriptingBridge/SystemEvents/VXObjCSystemEvents.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ScriptingBridge/ScriptingSleep.h"

VX_CLASS(VXSystemEvents,
         .instanceMethods = {{"keystroke:commandDown:controlDown:optionDown:shiftDown:sendIndividualCharacters:"
                              "interCharacterDelay:",
                              &VXSystemEvents::keystroke}},
         .classMethods = {{"shared", &VXSystemEvents::shared}, {"canLoad", &VXSystemEvents::canLoad}});

const objc::Ref<VXSystemEvents>& VXSystemEvents::shared() {
  // Made on the first call; the language guarantees that this happens once even with several
  // threads.
  static const objc::Ref<VXSystemEvents> instance = make();
  return instance;
}

bool VXSystemEvents::canLoad() { return VXObjCSystemEvents::canLoadSystemEventsApp(); }

bool VXSystemEvents::keystroke(const std::string& text, bool commandDown, bool controlDown, bool optionDown,
                               bool shiftDown, bool sendIndividualCharacters, double interCharacterDelay) const {
  const auto modifiers = VXObjCSystemEvents::modifierFlagsForCommandDown(commandDown, controlDown, optionDown, shiftDown);
  if (!sendIndividualCharacters) return VXObjCSystemEvents::keystroke(text, modifiers);
  bool sentAll = true;
  for (const std::string_view piece : ns::text::graphemeClusters(text)) {
    // The send stands before && so that a failed piece does not stop the later ones. If only the
    // second of three fails, all three are still tried and the answer is NO.
    sentAll = VXObjCSystemEvents::keystroke(std::string(piece), modifiers) && sentAll;
    // The pause also follows the last piece; a delay of zero or less gives none.
    if (interCharacterDelay > 0) ns::scriptingSleep(interCharacterDelay);
  }
  return sentAll;
}
