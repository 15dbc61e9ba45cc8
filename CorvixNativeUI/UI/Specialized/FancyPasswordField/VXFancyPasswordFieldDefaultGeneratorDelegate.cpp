/*
 * Keeps one settings object in memory behind a mutex and gives it to whichever field asks, so a
 * choice made through one field is the starting point for the next. A reported change swaps the
 * held reference, while generators are made from the settings passed in, not from the held ones.
 * The field argument is ignored throughout.
 */
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldDefaultGeneratorDelegate.h"

#include "CorvixNativeUI/Files/PasswordGenerator/VXVeryBadPasswordGenerator.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"
#include "Platform/ObjC/Registration.h"

OBJC_CLASS(VXFancyPasswordFieldDefaultGeneratorDelegate, "CorvixNativeUI.VXFancyPasswordFieldDefaultGeneratorDelegate",
           .protocols = {"VXFancyPasswordFieldGeneratorDelegate"},
           .instanceMethods = OBJC_PROTOCOL_METHODS(VXFancyPasswordFieldGeneratorDelegate,
                                                    VX_FANCY_PASSWORD_FIELD_GENERATOR_DELEGATE_PROTOCOL),
           .classMethods = {{"default", &VXFancyPasswordFieldDefaultGeneratorDelegate::defaultDelegate}});

namespace {

// Copies value by value, so the delegate starts with an object of its own and not the shared
// default one.
objc::Ref<VXPasswordGeneratorSettings> copyOfDefaultSettings() {
  const auto& d = VXPasswordGeneratorSettings::defaultSettings();
  return VXPasswordGeneratorSettings::make(d->length(), d->includeUpperCaseLetters(), d->includeDigits(),
                                           d->includeSymbols(), d->avoidAmbiguousCharacters());
}

}  // namespace

VXFancyPasswordFieldDefaultGeneratorDelegate::VXFancyPasswordFieldDefaultGeneratorDelegate()
    : settings_(copyOfDefaultSettings()) {}

const objc::Ref<VXFancyPasswordFieldDefaultGeneratorDelegate>&
VXFancyPasswordFieldDefaultGeneratorDelegate::defaultDelegate() {
  // Built once on first use, even if several threads ask together. The static holds the strong
  // reference that fields, which keep their delegate weakly, rely on.
  static const auto delegate = std::make_shared<VXFancyPasswordFieldDefaultGeneratorDelegate>();
  return delegate;
}

objc::Ref<VXPasswordGeneratorSettings> VXFancyPasswordFieldDefaultGeneratorDelegate::settings() const {
  // The lock covers copying the reference; the caller's copy stays valid when a later change
  // replaces settings_.
  const std::lock_guard lock(mutex_);
  return settings_;
}

objc::Ref<VXPasswordGeneratorSettings> VXFancyPasswordFieldDefaultGeneratorDelegate::fancyPasswordFieldGeneratorSettings(
    const objc::Ref<VXFancyPasswordField>&) {
  return settings();
}

void VXFancyPasswordFieldDefaultGeneratorDelegate::fancyPasswordFieldGeneratorSettingsDidChange(
    const objc::Ref<VXFancyPasswordField>&, const objc::Ref<VXPasswordGeneratorSettings>& settings) {
  // A nil report leaves the last choice in place, so the next popover still has settings to start
  // from.
  if (!settings) return;
  const std::lock_guard lock(mutex_);
  settings_ = settings;
}

objc::Ref<VXPasswordGenerator> VXFancyPasswordFieldDefaultGeneratorDelegate::fancyPasswordFieldGeneratorWithSettings(
    const objc::Ref<VXFancyPasswordField>&, const objc::Ref<VXPasswordGeneratorSettings>& settings) {
  return VXVeryBadPasswordGenerator::make(settings);
}
