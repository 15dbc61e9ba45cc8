/*
 * Registers the settings class and fills its instances. Settings come either from the initializer
 * selector, which takes all five choices at once, or from the shared default object. The plain
 * init is marked unavailable, and no setters are registered.
 */
#include "CorvixNativeUI/Files/Passwords/VXPasswordGeneratorSettings.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXPasswordGeneratorSettings,
         .instanceMethods = {
              {"length", &VXPasswordGeneratorSettings::length},
              {"includeUpperCaseLetters", &VXPasswordGeneratorSettings::includeUpperCaseLetters},
              {"includeDigits", &VXPasswordGeneratorSettings::includeDigits},
              {"includeSymbols", &VXPasswordGeneratorSettings::includeSymbols},
              {"avoidAmbiguousCharacters", &VXPasswordGeneratorSettings::avoidAmbiguousCharacters},
              {"initWithLength:includeUpperCaseLetters:includeDigits:includeSymbols:avoidAmbiguousCharacters:",
               &VXPasswordGeneratorSettings::initWithLength},
              objc::unavailableInit(),
          },
         .classMethods = {{"defaultSettings", &VXPasswordGeneratorSettings::defaultSettings}});

const objc::Ref<VXPasswordGeneratorSettings>& VXPasswordGeneratorSettings::defaultSettings() {
  // Built on the first call, which C++ makes thread-safe, and then shared by all callers; the
  // returned reference stays valid because the static is never reassigned. These choices give 24 +
  // 21 + 5 = 50 allowed characters.
  static const objc::Ref<VXPasswordGeneratorSettings> instance = make(12, true, true, false, true);
  return instance;
}

void VXPasswordGeneratorSettings::initWithLength(std::int64_t length, bool includeUpperCaseLetters,
                                                 bool includeDigits, bool includeSymbols,
                                                 bool avoidAmbiguousCharacters) {
  // Until this runs, a default-constructed instance has length 0, for which the generator returns
  // an empty password. The length is stored unchecked; the generator handles zero and negative
  // values.
  length_ = length;
  includeUpperCaseLetters_ = includeUpperCaseLetters;
  includeDigits_ = includeDigits;
  includeSymbols_ = includeSymbols;
  avoidAmbiguousCharacters_ = avoidAmbiguousCharacters;
}
