#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// The choices a password is generated from: its length and which character classes to draw on.
// Immutable once made.
class VXPasswordGeneratorSettings final : public objc::Object {
 public:
  VXPasswordGeneratorSettings() = default;
  VXPasswordGeneratorSettings(std::int64_t length, bool includeUpperCaseLetters, bool includeDigits,
                              bool includeSymbols, bool avoidAmbiguousCharacters)
      : length_(length),
        includeUpperCaseLetters_(includeUpperCaseLetters),
        includeDigits_(includeDigits),
        includeSymbols_(includeSymbols),
        avoidAmbiguousCharacters_(avoidAmbiguousCharacters) {}
  static objc::Ref<VXPasswordGeneratorSettings> make(std::int64_t length, bool includeUpperCaseLetters,
                                                     bool includeDigits, bool includeSymbols,
                                                     bool avoidAmbiguousCharacters) {
    return std::make_shared<VXPasswordGeneratorSettings>(length, includeUpperCaseLetters, includeDigits,
                                                         includeSymbols, avoidAmbiguousCharacters);
  }
  // Twelve characters of lower- and upper-case letters and digits, ambiguous ones left out.
  static const objc::Ref<VXPasswordGeneratorSettings>& defaultSettings();
  OBJC_OBJECT

  std::int64_t length() const { return length_; }
  bool includeUpperCaseLetters() const { return includeUpperCaseLetters_; }
  bool includeDigits() const { return includeDigits_; }
  bool includeSymbols() const { return includeSymbols_; }
  bool avoidAmbiguousCharacters() const { return avoidAmbiguousCharacters_; }

  // The runtime's initializer on an allocated instance.
  void initWithLength(std::int64_t length, bool includeUpperCaseLetters, bool includeDigits, bool includeSymbols,
                      bool avoidAmbiguousCharacters);

 private:
  std::int64_t length_ = 0;
  bool includeUpperCaseLetters_ = false;
  bool includeDigits_ = false;
  bool includeSymbols_ = false;
  bool avoidAmbiguousCharacters_ = false;
};
