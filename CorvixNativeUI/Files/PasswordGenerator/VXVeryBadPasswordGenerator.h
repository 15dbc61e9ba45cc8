#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Files/PasswordGenerator/VXPasswordGenerator.h"
#include "CorvixNativeUI/Files/Passwords/VXPasswordGeneratorSettings.h"
#include "Platform/ObjC/Object.h"

// The built-in generator: every character drawn independently and uniformly from the characters
// the settings allow, with the system's secure random bytes. One generator serves one thread at a
// time.
class VXVeryBadPasswordGenerator final : public objc::Object, public VXPasswordGenerator {
 public:
  VXVeryBadPasswordGenerator() = default;
  explicit VXVeryBadPasswordGenerator(objc::Ref<VXPasswordGeneratorSettings> settings) : settings_(std::move(settings)) {}
  static objc::Ref<VXVeryBadPasswordGenerator> make(objc::Ref<VXPasswordGeneratorSettings> settings) {
    return std::make_shared<VXVeryBadPasswordGenerator>(std::move(settings));
  }
  OBJC_OBJECT

  // The runtime's initializer on an allocated instance; no settings means the default ones.
  void initWithSettings(objc::Ref<VXPasswordGeneratorSettings> settings) { settings_ = std::move(settings); }

  const objc::Ref<VXPasswordGeneratorSettings>& settings() const { return settings_; }
  // The characters drawn from, in the order of their sets.
  const std::string& allowedCharacters();

  // A length of zero or less gives the empty string and draws nothing.
  std::string generate() override;

 private:
  objc::Ref<VXPasswordGeneratorSettings> settings_;
  std::optional<std::string> allowedCharacters_;
};
