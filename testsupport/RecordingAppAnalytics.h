#pragma once

#include <mutex>
#include <vector>

#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalytics.h"

// Stands in for the outside analytics service: keeps every event it is sent, in order.
class RecordingAppAnalytics final : public objc::Object, public VXAppAnalytics {
 public:
  struct Event {
    std::string name;
    VXAppAnalyticsProperties properties;
    friend bool operator==(const Event&, const Event&) = default;
  };

  static objc::Ref<RecordingAppAnalytics> make() { return std::make_shared<RecordingAppAnalytics>(); }
  OBJC_OBJECT

  void track(const std::string& event) override;
  void track(const std::string& event, const VXAppAnalyticsProperties& properties) override;
  std::vector<Event> events() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};
