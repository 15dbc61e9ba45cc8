#pragma once

#include <mutex>

#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldGeneratorDelegate.h"
#include "Platform/ObjC/Object.h"

// The generator delegate that fields use unless told otherwise: every popover of every field on
// it starts from the settings last chosen (in memory, for the life of the process), and passwords
// come from the built-in generator.
class VXFancyPasswordFieldDefaultGeneratorDelegate final : public objc::Object,
                                                           public VXFancyPasswordFieldGeneratorDelegate {
 public:
  VXFancyPasswordFieldDefaultGeneratorDelegate();
  static const objc::Ref<VXFancyPasswordFieldDefaultGeneratorDelegate>& defaultDelegate();
  OBJC_OBJECT

  objc::Ref<VXPasswordGeneratorSettings> settings() const;

  objc::Ref<VXPasswordGeneratorSettings> fancyPasswordFieldGeneratorSettings(
      const objc::Ref<VXFancyPasswordField>& field) override;
  // Nil settings keep the last ones.
  void fancyPasswordFieldGeneratorSettingsDidChange(const objc::Ref<VXFancyPasswordField>& field,
                                                    const objc::Ref<VXPasswordGeneratorSettings>& settings) override;
  objc::Ref<VXPasswordGenerator> fancyPasswordFieldGeneratorWithSettings(
      const objc::Ref<VXFancyPasswordField>& field, const objc::Ref<VXPasswordGeneratorSettings>& settings) override;

 private:
  mutable std::mutex mutex_;
  objc::Ref<VXPasswordGeneratorSettings> settings_;
};
