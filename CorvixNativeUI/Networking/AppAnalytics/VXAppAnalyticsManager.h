#pragma once

#include <atomic>
#include <mutex>

#include "CorvixNativeUI/Data/UserDefaults/VXCorvixUserDefaults.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalytics.h"

// The switch between the application and the usage-analytics service: events pass only while the
// user allows tracking, and only with a name. Tracking is off until someone switches it on, whatever
// the stored setting says; switching stores the choice in the settings.
class VXAppAnalyticsManager final : public objc::Object, public VXAppAnalytics {
 public:
  static objc::Ref<VXAppAnalyticsManager> make() { return std::make_shared<VXAppAnalyticsManager>(); }
  static const objc::Ref<VXAppAnalyticsManager>& shared();
  OBJC_OBJECT

  bool isTrackingEnabled() const { return trackingEnabled_; }
  void setIsTrackingEnabled(bool enabled);

  // Where events go; none (events are dropped) until the service is set up.
  objc::Ref<VXAppAnalytics> analyticsService() const;
  void setAnalyticsService(objc::Ref<VXAppAnalytics> service);

  void track(const std::string& event) override;
  void track(const std::string& event, const VXAppAnalyticsProperties& properties) override;

 private:
  std::atomic<bool> trackingEnabled_ = false;
  mutable std::mutex mutex_;
  objc::Ref<VXAppAnalytics> service_;
};
