#pragma once

#include <map>
#include <string>
#include <vector>

// The services an analytics client can run; the application runs only its analytics.
enum class VXAnalyticsClientService { analytics };

// The outside component that would take usage events to an analytics service: started once per
// process with the application's secret, switched on and off process-wide, and given events.
// Implementations are shared between threads.
class VXAnalyticsClient {
 public:
  virtual ~VXAnalyticsClient() = default;

  virtual void start(const std::string& appSecret, const std::vector<VXAnalyticsClientService>& services) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual void trackEvent(const std::string& name) = 0;
  virtual void trackEvent(const std::string& name, const std::map<std::string, std::string>& properties) = 0;
};
