/*
 * Bridges the analytics protocol to a client and exposes it to the runtime. Values from the
 * runtime are converted in the method table, then take the same start and track paths as direct
 * calls. A start must come first, because tracking checks the atomic flag that the start raises
 * before it forwards anything.
 */
#include "CorvixNativeUI/Networking/AppAnalytics/VXServiceAppAnalytics.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXLocalAnalyticsClient.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXServiceAppAnalytics;

std::vector<objc::MethodDef> methods() {
  // The secret goes through the event name conversion too, so a nil secret becomes an empty string
  // and still starts the client. The result of start() supplies both the returned bool and the
  // error argument.
  return {
      {"isStarted", &Self::isStarted},
      {"setIsStarted:", &Self::setIsStarted},
      {"isEnabled", &Self::isEnabled},
      {"setIsEnabled:", &Self::setIsEnabled},
      {"startWithAppSecret:error:",
       [](Self& self, const objc::Value& secret) { return self.start(VXAppAnalyticsEventName(secret)); }},
      {"trackEvent:", [](Self& self, const objc::Value& event) { self.track(VXAppAnalyticsEventName(event)); }},
      {"trackEvent:properties:",
       [](Self& self, const objc::Value& event, const objc::Value& properties) {
         self.track(VXAppAnalyticsEventName(event), VXAppAnalyticsPropertiesFrom(properties));
       }},
  };
}

}  // namespace

VX_CLASS(VXServiceAppAnalytics, .protocols = {"VXAppAnalytics"}, .instanceMethods = methods(),
         .classMethods = {{"shared", &Self::shared}, {"alreadyStartedError", &Self::alreadyStartedError}});

Self::VXServiceAppAnalytics(std::shared_ptr<VXAnalyticsClient> client)
    : client_(client ? std::move(client) : VXLocalAnalyticsClient::shared()) {}

const objc::Ref<Self>& Self::shared() {
  static const objc::Ref<Self> instance = make();
  return instance;
}

const ns::ErrorRef& Self::alreadyStartedError() {
  // Built once and shared, so every refused start returns the same error object.
  static const ns::ErrorRef error = vx_errorWithDescription("App Analytics have already been started");
  return error;
}

ns::Result<void> Self::start(const std::string& appSecret) {
  // One flag for both the check and the mark, so two concurrent starts cannot both pass.
  if (started_.exchange(true)) return ns::failure(alreadyStartedError());
  client_->start(appSecret, {VXAnalyticsClientService::analytics});
  return {};
}

void Self::track(const std::string& event) { track(event, std::nullopt); }

// Absent properties choose the client's name-only overload, so the client can tell "none given"
// from an empty map.
void Self::track(const std::string& event, const VXAppAnalyticsProperties& properties) {
  if (!started_) return;
  if (properties)
    client_->trackEvent(event, *properties);
  else
    client_->trackEvent(event);
}
