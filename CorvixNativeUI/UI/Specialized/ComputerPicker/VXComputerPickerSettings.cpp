/*
 * Registers the picker's settings class with the Objective-C runtime and converts the loosely
 * typed initializer arguments into the C++ Fields struct. The four switches are read leniently,
 * while the service types are checked strictly and raise an exception when malformed. C++ callers
 * go through make, which takes ready-typed Fields and so needs none of these conversions.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerSettings.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXComputerPickerSettings;
constexpr const char* initializer =
    "initWithBonjourIsEnabled:customEntryIsEnabled:canAddMultiple:supportsMultipleDestinationHosts:serviceTypes:"
    "hosts:";

// Raises an Objective-C style invalid-argument exception whose text names the full initializer,
// followed by the reason.
[[noreturn]] void refuse(const std::string& why) {
  throw ns::Exception("NSInvalidArgumentException", std::string("-[VXComputerPickerSettings ") + initializer + "]: " + why);
}

// Any number but zero is YES, as the platform reads a BOOL.
bool flag(const objc::Value& value) { return value.isNumber() && value.boolValue(); }

// Nil means no service types and gives an empty list. One item that is not a string refuses the
// whole array, so a partly converted list is never returned.
std::vector<std::string> serviceTypesOf(const objc::Value& value) {
  std::vector<std::string> types;
  if (value.isNil()) return types;
  const auto* list = value.array();
  if (!list) refuse("the service types are no array");
  for (const auto& item : *list) {
    const auto* text = item.string();
    if (!text) refuse("a service type is no string");
    types.push_back(*text);
  }
  return types;
}

}  // namespace

VX_CLASS(VXComputerPickerSettings,
         .instanceMethods = {
             objc::unavailableInit(),
             {initializer,
              [](Self& self, const objc::Value& bonjour, const objc::Value& custom, const objc::Value& multiple,
                 const objc::Value& destinations, const objc::Value& types, const std::optional<std::string>& hosts) {
                // All arguments are converted before initWithFields runs, so a refusal leaves the
                // fields as they were. Nil hosts become an empty string.
                self.initWithFields({flag(bonjour), flag(custom), flag(multiple), flag(destinations),
                                     serviceTypesOf(types), hosts.value_or("")});
              }},
             {"bonjourIsEnabled", &Self::bonjourIsEnabled},
             {"customEntryIsEnabled", &Self::customEntryIsEnabled},
             {"canAddMultiple", &Self::canAddMultiple},
             {"supportsMultipleDestinationHosts", &Self::supportsMultipleDestinationHosts},
             {"serviceTypes", &Self::serviceTypes},
             {"hosts", &Self::hosts},
         });

objc::Ref<Self> Self::make(Fields fields) {
  auto settings = std::make_shared<Self>();
  settings->initWithFields(std::move(fields));
  return settings;
}
