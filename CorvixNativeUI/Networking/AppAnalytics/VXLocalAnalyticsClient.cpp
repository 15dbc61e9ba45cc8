/*
 * Keeps analytics events in a bounded in-memory queue in place of sending them. A start stores the
 * secret that later events are stamped with, and both tracking overloads end in keep(), which
 * decides whether an event stays. One mutex guards the secret, services, switch and queue, and
 * readers get copies taken under it.
 */
#include "CorvixNativeUI/Networking/AppAnalytics/VXLocalAnalyticsClient.h"

#include "CorvixNativeUI/Core/Logging/VXNSLogLogger.h"

VXLocalAnalyticsClient::VXLocalAnalyticsClient(objc::Ref<VXLogger> logger)
    : logger_(logger ? std::move(logger) : VXNSLogLogger::make()) {}

const std::shared_ptr<VXLocalAnalyticsClient>& VXLocalAnalyticsClient::shared() {
  static const auto instance = make();
  return instance;
}

void VXLocalAnalyticsClient::start(const std::string& appSecret, const std::vector<VXAnalyticsClientService>& services) {
  {
    const std::lock_guard lock(mutex_);
    // Leaving here also skips the log call below, so repeated starts add no message.
    if (appSecret_) return;
    appSecret_ = appSecret;
    services_ = services;
  }
  // Logged after the inner block has released the mutex, so a logger that calls back into the
  // client cannot deadlock.
  logger_->log(notConfiguredMessage, VXLogLevel::verbose, VXLogCategory::make("VXLocalAnalyticsClient"), "");
}

bool VXLocalAnalyticsClient::isEnabled() const {
  const std::lock_guard lock(mutex_);
  return enabled_;
}

void VXLocalAnalyticsClient::setEnabled(bool enabled) {
  const std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void VXLocalAnalyticsClient::trackEvent(const std::string& name) { keep({"", name, std::nullopt}); }

void VXLocalAnalyticsClient::trackEvent(const std::string& name, const std::map<std::string, std::string>& properties) {
  keep({"", name, properties});
}

// Callers leave the secret blank; it is filled in here under the same lock as the start check.
void VXLocalAnalyticsClient::keep(Event event) {
  const std::lock_guard lock(mutex_);
  if (!appSecret_ || !enabled_) return;
  event.appSecret = *appSecret_;
  // With 1000 events held, the oldest goes before the new one enters, so the size never passes
  // capacity.
  if (events_.size() == capacity) events_.pop_front();
  events_.push_back(std::move(event));
}

bool VXLocalAnalyticsClient::isStarted() const {
  const std::lock_guard lock(mutex_);
  return appSecret_.has_value();
}

std::vector<VXAnalyticsClientService> VXLocalAnalyticsClient::services() const {
  const std::lock_guard lock(mutex_);
  return services_;
}

std::vector<VXLocalAnalyticsClient::Event> VXLocalAnalyticsClient::events() const {
  const std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}
