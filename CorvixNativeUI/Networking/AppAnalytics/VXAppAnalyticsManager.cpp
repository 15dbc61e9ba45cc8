#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalyticsManager.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXAppAnalyticsManager,
         .protocols = {"VXAppAnalytics"},
         .instanceMethods = [] {
           auto methods = OBJC_PROTOCOL_METHODS(VXAppAnalytics, VX_APP_ANALYTICS_PROTOCOL);
           methods.insert(methods.end(), {
                                             {"isTrackingEnabled", &VXAppAnalyticsManager::isTrackingEnabled},
                                             {"setIsTrackingEnabled:", &VXAppAnalyticsManager::setIsTrackingEnabled},
                                         });
           return methods;
         }(),
         .classMethods = {{"shared", &VXAppAnalyticsManager::shared}});

const objc::Ref<VXAppAnalyticsManager>& VXAppAnalyticsManager::shared() {
  static const objc::Ref<VXAppAnalyticsManager> instance = make();
  return instance;
}

void VXAppAnalyticsManager::setIsTrackingEnabled(bool enabled) {
  VXCorvixUserDefaults::shared()->setUsageStatisticsEnabled(enabled);
  trackingEnabled_ = enabled;
}

objc::Ref<VXAppAnalytics> VXAppAnalyticsManager::analyticsService() const {
  std::lock_guard lock(mutex_);
  return service_;
}

void VXAppAnalyticsManager::setAnalyticsService(objc::Ref<VXAppAnalytics> service) {
  std::lock_guard lock(mutex_);
  service_ = std::move(service);
}

void VXAppAnalyticsManager::track(const std::string& event) {
  if (!trackingEnabled_ || event.empty()) return;
  if (const auto service = analyticsService()) service->track(event);
}

void VXAppAnalyticsManager::track(const std::string& event, const VXAppAnalyticsProperties& properties) {
  if (!trackingEnabled_ || event.empty()) return;
  const auto service = analyticsService();
  if (!service) return;
  if (properties)
    service->track(event, properties);
  else
    service->track(event);
}
