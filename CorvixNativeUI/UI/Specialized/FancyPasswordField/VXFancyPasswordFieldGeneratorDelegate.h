#pragma once

#include "CorvixNativeUI/Files/PasswordGenerator/VXPasswordGenerator.h"
#include "CorvixNativeUI/Files/Passwords/VXPasswordGeneratorSettings.h"
#include "Platform/ObjC/Protocol.h"

class VXFancyPasswordField;

// Where a password field's generate button gets its settings and its generator: the settings the
// popover starts with, the settings the user now has, and a generator for given settings.
#define VX_FANCY_PASSWORD_FIELD_GENERATOR_DELEGATE_PROTOCOL(X, C)                                         \
  X(C, objc::Ref<VXPasswordGeneratorSettings>, fancyPasswordFieldGeneratorSettings,                       \
    "fancyPasswordFieldGeneratorSettings:", , const objc::Ref<VXFancyPasswordField>&)                     \
  X(C, void, fancyPasswordFieldGeneratorSettingsDidChange, "fancyPasswordField:generatorSettingsDidChange:", , \
    const objc::Ref<VXFancyPasswordField>&, const objc::Ref<VXPasswordGeneratorSettings>&)                \
  X(C, objc::Ref<VXPasswordGenerator>, fancyPasswordFieldGeneratorWithSettings,                           \
    "fancyPasswordField:generatorWithSettings:", , const objc::Ref<VXFancyPasswordField>&,                \
    const objc::Ref<VXPasswordGeneratorSettings>&)

class VXFancyPasswordFieldGeneratorDelegate {
 public:
  virtual ~VXFancyPasswordFieldGeneratorDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_FANCY_PASSWORD_FIELD_GENERATOR_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXFancyPasswordFieldGeneratorDelegate, VX_FANCY_PASSWORD_FIELD_GENERATOR_DELEGATE_PROTOCOL)
