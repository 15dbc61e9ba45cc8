#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// Types text with modifier keys held into the focused window, through the keystroke sender.
class VXSystemEvents final : public objc::Object {
 public:
  static objc::Ref<VXSystemEvents> make() { return std::make_shared<VXSystemEvents>(); }
  static const objc::Ref<VXSystemEvents>& shared();
  static bool canLoad();
  OBJC_OBJECT

  // The whole text as one keystroke, or piece by piece (one per grapheme cluster, so a character
  // outside the Basic Multilingual Plane or a decomposed accent stays whole) with the delay after
  // each piece; YES when every piece was sent.
  bool keystroke(const std::string& text, bool commandDown, bool controlDown, bool optionDown, bool shiftDown,
                 bool sendIndividualCharacters, double interCharacterDelay) const;
};
