/*
 * Passes usage events to a receiver while tracking is on, and keeps the switch, the analytics
 * service and the stored setting in step. Calls from the runtime are converted first and then take
 * the same track methods as native ones.
 */
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalyticsManager.h"

#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXAppAnalyticsManager;

std::vector<objc::MethodDef> methods() {
  return {
      {"isTrackingEnabled", &Self::isTrackingEnabled},
      {"setIsTrackingEnabled:", &Self::setIsTrackingEnabled},
      {"trackEvent:", [](Self& self, const objc::Value& event) { self.track(VXAppAnalyticsEventName(event)); }},
      {"trackEvent:properties:",
       [](Self& self, const objc::Value& event, const objc::Value& properties) {
         self.track(VXAppAnalyticsEventName(event), VXAppAnalyticsPropertiesFrom(properties));
       }},
  };
}

}  // namespace

VX_CLASS(VXAppAnalyticsManager, .protocols = {"VXAppAnalytics"}, .instanceMethods = methods(),
         .classMethods = {{"shared", &Self::shared}});

// receiver_ reads the member, not the parameter, which may have been moved from. This relies on
// analyticsService_ being declared before receiver_.
Self::VXAppAnalyticsManager(objc::Ref<VXServiceAppAnalytics> analyticsService)
    : analyticsService_(analyticsService ? std::move(analyticsService) : VXServiceAppAnalytics::shared()),
      receiver_(analyticsService_) {}

const objc::Ref<Self>& Self::shared() {
  static const objc::Ref<Self> instance = make();
  return instance;
}

// The flag changes last, so when tracking is switched on, events pass only after the service has
// been enabled.
void Self::setIsTrackingEnabled(bool enabled) {
  analyticsService_->setIsEnabled(enabled);
  userDefaults_->setUsageStatisticsEnabled(enabled);
  trackingEnabled_ = enabled;
}

// Returns a copy made under the lock, so the receiver stays alive for the caller even if another
// thread replaces it, and tracking runs without holding the mutex.
objc::Ref<VXAppAnalytics> Self::eventReceiver() const {
  const std::lock_guard lock(mutex_);
  return receiver_;
}

void Self::setAnalyticsService(objc::Ref<VXAppAnalytics> receiver) {
  const std::lock_guard lock(mutex_);
  // Null restores the service as receiver, so receiver_ is not left empty.
  receiver_ = receiver ? std::move(receiver) : analyticsService_;
}

void Self::track(const std::string& event) {
  if (!trackingEnabled_ || event.empty()) return;
  eventReceiver()->track(event);
}

void Self::track(const std::string& event, const VXAppAnalyticsProperties& properties) {
  if (!trackingEnabled_ || event.empty()) return;
  const auto receiver = eventReceiver();
  // Without properties the event takes the one-argument form; an empty map still counts as
  // properties.
  if (properties)
    receiver->track(event, properties);
  else
    receiver->track(event);
}
