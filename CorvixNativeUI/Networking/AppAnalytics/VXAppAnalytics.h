#pragma once

#include <map>
#include <optional>
#include <string>

#include "Platform/ObjC/Protocol.h"
#include "Platform/ObjC/Value.h"

using VXAppAnalyticsProperties = std::optional<std::map<std::string, std::string>>;

#define VX_APP_ANALYTICS_PROTOCOL(X, C)                  \
  X(C, void, track, "trackEvent:", , const std::string&) \
  X(C, void, track, "trackEvent:properties:", , const std::string&, const VXAppAnalyticsProperties&)

// Anything that can track usage events: a name and, optionally, a few string properties.
class VXAppAnalytics {
 public:
  virtual ~VXAppAnalytics() = default;
  OBJC_PROTOCOL_MEMBERS(VX_APP_ANALYTICS_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXAppAnalytics, VX_APP_ANALYTICS_PROTOCOL)

// How native adopters read the managed program's arguments: a nil name is the empty one; nil
// properties are none, and of a dictionary only the string values are kept. Anything else raises.
std::string VXAppAnalyticsEventName(const objc::Value& name);
VXAppAnalyticsProperties VXAppAnalyticsPropertiesFrom(const objc::Value& properties);
