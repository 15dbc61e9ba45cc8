#pragma once

#include <atomic>
#include <memory>

#include "CorvixNativeUI/Networking/AppAnalytics/VXAnalyticsClient.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalytics.h"
#include "Platform/ObjC/Error.h"

// Starts the analytics client once and forwards events to it; events before the start are lost.
// The client is process-wide, so its switch is too; this object only remembers its own start.
class VXServiceAppAnalytics final : public objc::Object, public VXAppAnalytics {
 public:
  // Over the process's client unless given one.
  explicit VXServiceAppAnalytics(std::shared_ptr<VXAnalyticsClient> client = nullptr);
  static objc::Ref<VXServiceAppAnalytics> make(std::shared_ptr<VXAnalyticsClient> client = nullptr) {
    return std::make_shared<VXServiceAppAnalytics>(std::move(client));
  }
  static const objc::Ref<VXServiceAppAnalytics>& shared();
  // "App Analytics have already been started", code 0, in the framework's domain.
  static const ns::ErrorRef& alreadyStartedError();
  OBJC_OBJECT

  bool isStarted() const { return started_; }
  void setIsStarted(bool started) { started_ = started; }
  bool isEnabled() const { return client_->isEnabled(); }
  void setIsEnabled(bool enabled) { client_->setEnabled(enabled); }

  // The secret goes to the client unchanged and is not kept here. A second start fails.
  ns::Result<void> start(const std::string& appSecret);

  void track(const std::string& event) override;
  void track(const std::string& event, const VXAppAnalyticsProperties& properties) override;

 private:
  const std::shared_ptr<VXAnalyticsClient> client_;
  std::atomic<bool> started_ = false;
};
