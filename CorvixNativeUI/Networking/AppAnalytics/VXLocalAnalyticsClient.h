#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXAnalyticsClient.h"

// The analytics client this system ships. No analytics service is configured here, so nothing is
// sent anywhere: the client keeps its start, its switch and the most recent events in memory for
// the life of the process, and says once, at Verbose, that events stay local.
class VXLocalAnalyticsClient final : public VXAnalyticsClient {
 public:
  static constexpr std::size_t capacity = 1000;
  static constexpr const char* notConfiguredMessage =
      "No analytics service is configured on this system: usage events are not sent";

  struct Event {
    std::string appSecret;  // of the start the event was tracked under
    std::string name;
    std::optional<std::map<std::string, std::string>> properties;
    friend bool operator==(const Event&, const Event&) = default;
  };

  // Logs to the system log unless given a logger.
  explicit VXLocalAnalyticsClient(objc::Ref<VXLogger> logger = nullptr);
  static std::shared_ptr<VXLocalAnalyticsClient> make(objc::Ref<VXLogger> logger = nullptr) {
    return std::make_shared<VXLocalAnalyticsClient>(std::move(logger));
  }
  // The process's one client.
  static const std::shared_ptr<VXLocalAnalyticsClient>& shared();

  // The first start counts; later ones leave the client as it is.
  void start(const std::string& appSecret, const std::vector<VXAnalyticsClientService>& services) override;
  bool isEnabled() const override;
  void setEnabled(bool enabled) override;
  // Kept only after a start and while enabled; the oldest go once `capacity` are kept.
  void trackEvent(const std::string& name) override;
  void trackEvent(const std::string& name, const std::map<std::string, std::string>& properties) override;

  bool isStarted() const;
  std::vector<VXAnalyticsClientService> services() const;
  std::vector<Event> events() const;

 private:
  void keep(Event event);

  const objc::Ref<VXLogger> logger_;
  mutable std::mutex mutex_;
  std::optional<std::string> appSecret_;
  std::vector<VXAnalyticsClientService> services_;
  bool enabled_ = true;
  std::deque<Event> events_;
};
