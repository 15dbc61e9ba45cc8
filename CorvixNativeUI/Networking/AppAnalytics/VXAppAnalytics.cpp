/*
 * Declares the event-tracking protocol to the runtime and turns untyped runtime arguments into
 * native strings and maps for adopters, raising on a wrong type.
 */
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalytics.h"

#include "Platform/ObjC/Exception.h"

OBJC_PROTOCOL(VXAppAnalytics, VX_APP_ANALYTICS_PROTOCOL, objc::ForeignAnswers);

std::string VXAppAnalyticsEventName(const objc::Value& name) {
  if (name.isNil()) return {};
  if (const auto* text = name.string()) return *text;
  throw ns::Exception("NSInvalidArgumentException", "an analytics event name or secret must be a string");
}

VXAppAnalyticsProperties VXAppAnalyticsPropertiesFrom(const objc::Value& properties) {
  if (properties.isNil()) return std::nullopt;
  const auto* dictionary = properties.dictionary();
  if (!dictionary) throw ns::Exception("NSInvalidArgumentException", "analytics event properties must be a dictionary");
  std::map<std::string, std::string> strings;
  // Values that are not strings are skipped without an error: {a: "x", b: 3} gives {a: "x"}. If
  // none is a string, the result is an empty map, not nullopt.
  for (const auto& [key, value] : *dictionary)
    if (const auto* text = value.string()) strings.emplace(key, *text);
  return strings;
}
