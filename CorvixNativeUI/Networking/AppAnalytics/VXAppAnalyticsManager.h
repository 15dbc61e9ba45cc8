#pragma once

#include <atomic>
#include <mutex>

#include "CorvixNativeUI/Data/UserDefaults/VXCorvixUserDefaults.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXServiceAppAnalytics.h"

// The switch between the application and the usage-analytics service: events pass only while the
// user allows tracking, and only with a name. Tracking is off until someone switches it on, whatever
// the stored setting says; switching sets the client's own switch and stores the choice in the
// settings. Any thread may track.
class VXAppAnalyticsManager final : public objc::Object, public VXAppAnalytics {
 public:
  // Over the shared adaptor unless given one.
  explicit VXAppAnalyticsManager(objc::Ref<VXServiceAppAnalytics> analyticsService = nullptr);
  static objc::Ref<VXAppAnalyticsManager> make(objc::Ref<VXServiceAppAnalytics> analyticsService = nullptr) {
    return std::make_shared<VXAppAnalyticsManager>(std::move(analyticsService));
  }
  static const objc::Ref<VXAppAnalyticsManager>& shared();
  OBJC_OBJECT

  bool isTrackingEnabled() const { return trackingEnabled_; }
  void setIsTrackingEnabled(bool enabled);

  // Where events go: the adaptor, unless tests put a recorder in its place. The switch always
  // goes to the adaptor.
  objc::Ref<VXAppAnalytics> eventReceiver() const;
  void setAnalyticsService(objc::Ref<VXAppAnalytics> receiver);

  void track(const std::string& event) override;
  void track(const std::string& event, const VXAppAnalyticsProperties& properties) override;

 private:
  const objc::Ref<VXServiceAppAnalytics> analyticsService_;
  const objc::Ref<VXCorvixUserDefaults> userDefaults_ = VXCorvixUserDefaults::shared();
  std::atomic<bool> trackingEnabled_ = false;
  mutable std::mutex mutex_;
  objc::Ref<VXAppAnalytics> receiver_;
};
