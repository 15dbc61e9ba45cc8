/*
 * Turns a toolbar's configuration into text and applies such text again. Both directions go
 * through the configuration dictionary: its description is the text, and a property list parser
 * reads it back. The pair is registered as the getter and setter of one Objective-C property.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ToolbarAdditions.h"

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSToolbar",
    .instanceMethods =
        {
            {"vx_configurationString", [](const ns::Toolbar& self) { return vx_configurationString(self); }},
            {"setVx_configurationString:",
             [](ns::Toolbar& self, const std::optional<std::string>& text) {
               // A nil text arrives as an empty optional and leaves the toolbar as it is.
               if (text) vx_setConfigurationString(self, *text);
             }},
        },
}};

}  // namespace

std::string vx_configurationString(const ns::Toolbar& toolbar) {
  return objc::send<std::string>(objc::Value(toolbar.configurationDictionary()), "description");
}

void vx_setConfigurationString(ns::Toolbar& toolbar, const std::string& text) {
  if (vx_isNilOrEmptyOrWhitespace(std::string_view(text))) return;
  const auto configuration = ns::readPropertyList(text);
  // Text can parse and still be no dictionary: "( a, b )" is an array and stops here.
  if (!configuration || !configuration->dictionary()) return;
  toolbar.setConfigurationFromDictionary(*configuration->dictionary());
}
