/*
 * Appends each tracked event to a list under a mutex, so that threads may track while a test reads
 * or clears it.
 */
#include "testsupport/RecordingAppAnalytics.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(RecordingAppAnalytics, .protocols = {"VXAppAnalytics"},
         .instanceMethods = OBJC_PROTOCOL_METHODS(VXAppAnalytics, VX_APP_ANALYTICS_PROTOCOL));

void RecordingAppAnalytics::track(const std::string& event) {
  std::lock_guard lock(mutex_);
  // No value here, so the event compares unequal to one that carried properties.
  events_.push_back({event, std::nullopt});
}

void RecordingAppAnalytics::track(const std::string& event, const VXAppAnalyticsProperties& properties) {
  std::lock_guard lock(mutex_);
  events_.push_back({event, properties});
}

std::vector<RecordingAppAnalytics::Event> RecordingAppAnalytics::events() const {
  std::lock_guard lock(mutex_);
  // The copy is made before the lock is released.
  return events_;
}

void RecordingAppAnalytics::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}
